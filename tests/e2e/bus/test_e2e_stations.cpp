/*
 * Tests, end to end, the polling of several stations on one serial line: the real main window runs
 * against an instrument started to answer as stations 2, 5 and 9. Each test gets a fresh rig, has
 * StartBus start the instrument and load the window, then clicks the window's own buttons and
 * waits until enough good exchanges are counted. The checks set two views side by side: the
 * instrument's event log, filtered by station, and what the console shows, counts or records.
 * Where a check needs the two to agree, polling is stopped first, because both move on with every
 * exchange.
 */
#include "TestFiles.h"
#include "WindowRig.h"
#include "acquisition/DoData.h"
#include "bus/LineFloor.h"
#include "codec/Frames.h"
#include "codec/HexText.h"
#include "codec/ReadingText.h"
#include "texts/BusTexts.h"
#include "ui/bus/BusControls.h"
#include "ui/bus/LineTimingWindow.h"
#include "ui/bus/StationsWindow.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <array>
#include <map>

namespace {

// These are the same three stations that StationsSet lists; the row counts and file counts
// expected below follow from both.
const QStringList ThreeStations = {"--station", "2,5,9", "--no-drift"};
const QByteArray StationsSet = "2,\"主站\"\r\n5,\"炉 5\"\r\n9,\"炉 9\"\r\n";
// Milliseconds, as an upper limit only: a QTRY wait ends as soon as its condition holds, so a
// large value costs nothing when the test passes.
constexpr int Generous = 30000;

QPushButton* Button(WindowRig& rig, const char* name)
{
    // Finds the button by object name anywhere below the window; the result is null when no such
    // button exists.
    return rig.window->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The requests the instrument took for station, with their moments.
QList<SimEvent> RequestsTo(const WindowRig& rig, std::uint8_t station)
{
    // A frame starts with its station address. The cast to unsigned matters because char may be
    // signed, and an address above 127 would then compare as negative. Empty events are passed
    // over before their first byte is read.
    QList<SimEvent> requests;
    for (const SimEvent& event : rig.RequestEvents())
        if (!event.bytes.isEmpty() && static_cast<std::uint8_t>(event.bytes[0]) == station)
            requests << event;
    return requests;
}

// The instrument's last reply from station.
QByteArray LastReplyOf(const WindowRig& rig, std::uint8_t station)
{
    // Walks the whole log and lets each later match overwrite the earlier one, so the newest reply
    // remains; it stays empty if the station never replied.
    QByteArray reply;
    for (const SimEvent& event : rig.sim.Events())
        if (event.kind == SimEvent::Kind::Tx && !event.bytes.isEmpty()
            && static_cast<std::uint8_t>(event.bytes[0]) == station)
            reply = event.bytes;
    return reply;
}

// A station without figures yet counts as 0, so waits can start before its first exchange.
std::uint64_t GoodOf(WindowRig& rig, std::uint8_t station)
{
    const BusFigures::Station* figures = rig.probe().Bus().Figures().Of(station);
    return figures ? figures->counts.good : 0;
}

// The interval is typed before the click, so cycling starts with it already in place.
void StartCycling(WindowRig& rig, const QString& intervalMs)
{
    rig.c().txtTimerSet[0]->setText(intervalMs);
    rig.c().cmdOneM->click();
}

// Stops and lets the exchange under way end, so that what the instrument
// logged is all the console has seen.
void StopCycling(WindowRig& rig)
{
    rig.c().cmdStopOnce->click();
    QTRY_VERIFY_WITH_TIMEOUT(!rig.probe().Gate().Busy(), Generous);
}

// Column 1 holds the station number as text. Rows without an item there are skipped, and -1 means
// the station has no row.
int RowOf(QTableWidget* table, std::uint8_t station)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 1) && table->item(row, 1)->text() == QString::number(station))
            return row;
    return -1;
}

// Full paths in name order; a folder that does not exist gives an empty list.
QStringList RecordFiles(const QString& appFolder, const QString& pattern)
{
    QStringList paths;
    const QDir records(QDir(appFolder).filePath("records"));
    for (const QString& name : records.entryList({pattern}, QDir::Files, QDir::Name))
        paths << records.filePath(name);
    return paths;
}

// Comparing the result with a one-element set proves two things at once: there is at least one
// row, and no row carries another station.
QSet<QString> Distinct(const QStringList& texts)
{
    return QSet<QString>(texts.begin(), texts.end());
}

// The station column of every row of a readings file.
QStringList StationsOfRows(const QString& path)
{
    QStringList stations;
    const QList<QByteArray> lines = ReadBytes(path).split('\n');
    const QList<QByteArray> header = lines.value(0).trimmed().split(',');
    // The column is found by its header name, so the order of columns may change. Without that
    // header the index is -1 and the result stays empty.
    const qsizetype column = header.indexOf("station");
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cells = lines[i].trimmed().split(',');
        if (column >= 0 && cells.size() > column)
            stations << QString::fromLatin1(cells[column]);
    }
    return stations;
}

} // namespace

// QtTest runs init before and cleanup after each test, also after a failed one, so no window,
// instrument or folder state passes from test to test.
class TestE2eStations : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowPerStationWithItsOwnReadings();
    void silencedStationGoesDeadAndTheOthersGoOn();
    void recordingFilePerStation();
    void lineTimingOfTheBus();
    void badLineOfStationsSetIsNamed();

private:
    bool StartBus(const QByteArray& stations = StationsSet);
    std::unique_ptr<WindowRig> rig_;
};

void TestE2eStations::init()
{
    rig_ = std::make_unique<WindowRig>();
}

void TestE2eStations::cleanup()
{
    rig_.reset();
}

// The order counts: stations.set must lie in the app folder before Load brings up the window. A
// failed step stops the chain and makes the result false.
bool TestE2eStations::StartBus(const QByteArray& stations)
{
    return rig_->StartInstrument(ThreeStations) && WriteFile(rig_->app.filePath("stations.set"), stations)
           && rig_->Load();
}

void TestE2eStations::rowPerStationWithItsOwnReadings()
{
    QVERIFY(StartBus());
    WindowRig& rig = *rig_;
    QPushButton* open = Button(rig, "cmdStations");
    QVERIFY(open);
    QCOMPARE(open->text(), BusTexts::StationsButton());
    open->click();
    StationsWindow* window = rig.probe().Bus().Stations();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->Table()->rowCount(), 3);

    StartCycling(rig, QStringLiteral("300"));
    QTRY_VERIFY_WITH_TIMEOUT(GoodOf(rig, 2) >= 2 && GoodOf(rig, 5) >= 2 && GoodOf(rig, 9) >= 2, Generous);
    // Without this stop a newer reply could arrive between reading the log and reading the table.
    StopCycling(rig);

    // Each row shows what its own station last sent.
    std::map<std::uint8_t, QStringList> shown;
    for (const std::uint8_t station : std::array<std::uint8_t, 3>{2, 5, 9}) {
        const int row = RowOf(window->Table(), station);
        QVERIFY(row >= 0);
        const QByteArray reply = LastReplyOf(rig, station);
        const QList<std::uint16_t> registers = DecodedRegisters(reply, 16);
        QCOMPARE(registers.size(), 16);
        // The first four registers stand in columns 2 to 5; column 0 is the name, 1 the station
        // number and 6 the state.
        for (int k = 0; k < 4; ++k) {
            const QString expected = ReadingText(registers[k], QLocale::system());
            QTRY_COMPARE_WITH_TIMEOUT(window->Table()->item(row, 2 + k)->text(), expected, Generous);
            shown[station] << expected;
        }
        QTRY_COMPARE_WITH_TIMEOUT(window->Table()->item(row, 0)->text(),
                                  station == 2 ? QStringLiteral("主站") : QStringLiteral("炉 %1").arg(station),
                                  Generous);
    }
    QVERIFY(shown[2] != shown[5]);
    QVERIFY(shown[5] != shown[9]);
    QCOMPARE(window->Table()->item(RowOf(window->Table(), 2), 6)->text(), BusTexts::MainStation());
    QCOMPARE(window->Table()->item(RowOf(window->Table(), 5), 6)->text(), BusTexts::StationLive());

    // The main window's tiles and frame boxes keep to the station of ModSet.set.
    for (std::size_t k = 0; k < 4; ++k)
        QCOMPARE(rig.c().txtValue1[k]->text(), shown[2][static_cast<qsizetype>(k)]);
    QCOMPARE(rig.c().txtState->toPlainText(), ShowHex(LastReplyOf(rig, 2)));
    // Station 2, function 3, 16 registers from address 0.
    QCOMPARE(rig.c().txtCommand->text(), SentFrameText(BuildReadRequest(2, 3, 0, 16)));
    // Every request to the other stations read what the main poll reads.
    for (const SimEvent& request : RequestsTo(rig, 5))
        QCOMPARE(request.bytes.mid(1, 5), QByteArray::fromHex("0300000010"));
}

void TestE2eStations::silencedStationGoesDeadAndTheOthersGoOn()
{
    QVERIFY(StartBus());
    WindowRig& rig = *rig_;
    StartCycling(rig, QStringLiteral("200"));
    // One good exchange first, so that going dead is a real change and the log surely holds a
    // request to station 9 when last() is called below.
    QTRY_VERIFY_WITH_TIMEOUT(GoodOf(rig, 9) >= 1, Generous);

    rig.sim.SetFaults(QStringLiteral("silent-station 9"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.probe().Bus().Poll().Schedule().Dead(9), Generous);
    // These counts are taken once station 9 is dead; they split the log into requests before and
    // after that moment.
    const qsizetype askedOfNine = RequestsTo(rig, 9).size();
    const std::int64_t deadAt = RequestsTo(rig, 9).last().micros;
    const qsizetype askedOfFive = RequestsTo(rig, 5).size();

    // The others go on every cycle while the dead one waits out its ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(RequestsTo(rig, 5).size() >= askedOfFive + 10, Generous);
    const QList<SimEvent> nine = RequestsTo(rig, 9);
    // Only requests logged after the death are checked. Each must come no sooner than the retry
    // delay after the last one before it, with 1000 microseconds allowed for timing differences.
    for (qsizetype i = askedOfNine; i < nine.size(); ++i)
        QVERIFY(nine[i].micros - deadAt >= StationSchedule::DeadRetryMicros - 1000);
    QVERIFY(GoodOf(rig, 2) > 0);

    // Answering again, it is polled every cycle once its retry has come.
    rig.sim.SetFaults(QString());
    QTRY_VERIFY_WITH_TIMEOUT(!rig.probe().Bus().Poll().Schedule().Dead(9), Generous);
    const qsizetype back = RequestsTo(rig, 9).size();
    QTRY_VERIFY_WITH_TIMEOUT(RequestsTo(rig, 9).size() >= back + 3, Generous);
    StopCycling(rig);
}

void TestE2eStations::recordingFilePerStation()
{
    QVERIFY(StartBus());
    WindowRig& rig = *rig_;
    QPushButton* record = Button(rig, "cmdRecord");
    QVERIFY(record);
    record->click();
    QVERIFY(rig.probe().Recording().Recording());
    StartCycling(rig, QStringLiteral("200"));
    QTRY_VERIFY_WITH_TIMEOUT(GoodOf(rig, 5) >= 3 && GoodOf(rig, 9) >= 3 && GoodOf(rig, 2) >= 3, Generous);
    StopCycling(rig);
    record->click();
    QVERIFY(!rig.probe().Recording().Recording());

    // The main station keeps its file of old; each other station has its own.
    const QStringList all = RecordFiles(rig.app.path(), "readings-*.csv");
    const QStringList five = RecordFiles(rig.app.path(), "readings-5-*.csv");
    const QStringList nine = RecordFiles(rig.app.path(), "readings-9-*.csv");
    QCOMPARE(five.size(), 1);
    QCOMPARE(nine.size(), 1);
    QCOMPARE(all.size(), 3);
    // What remains after taking out the files of stations 5 and 9 is the main station's, whose
    // name has a date and a time but no station number.
    QStringList main = all;
    main.removeAll(five[0]);
    main.removeAll(nine[0]);
    QVERIFY(QRegularExpression("readings-\\d{8}-\\d{6}\\.csv$").match(main[0]).hasMatch());

    QTRY_VERIFY_WITH_TIMEOUT(StationsOfRows(five[0]).size() >= 3, Generous);
    QTRY_VERIFY_WITH_TIMEOUT(StationsOfRows(main[0]).size() >= 3, Generous);
    QCOMPARE(Distinct(StationsOfRows(five[0])), QSet<QString>{"5"});
    QCOMPARE(Distinct(StationsOfRows(nine[0])), QSet<QString>{"9"});
    QCOMPARE(Distinct(StationsOfRows(main[0])), QSet<QString>{"2"});
    QVERIFY(rig.probe().Recording().StationStore(5));
    QVERIFY(!rig.probe().Recording().StationStore(2));
}

void TestE2eStations::lineTimingOfTheBus()
{
    QVERIFY(StartBus());
    WindowRig& rig = *rig_;
    StartCycling(rig, QStringLiteral("200"));
    QTRY_VERIFY_WITH_TIMEOUT(GoodOf(rig, 5) >= 3 && GoodOf(rig, 9) >= 3, Generous);
    StopCycling(rig);

    // The instrument's pty as a USB adapter at the usual 16 ms, in a /sys of the test's own.
    QTemporaryDir sys;
    QVERIFY(sys.isValid());
    // Resolves links to the real device and keeps its last part: /dev/pts/7 would give "7", and
    // the folder below is named after it.
    const QString tty = QFileInfo(QFileInfo(rig.sim.SlavePath()).canonicalFilePath()).fileName();
    const QString folder = sys.filePath("bus/usb-serial/devices/" + tty);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + "/latency_timer", "16\n"));
    // The window gets the test's folder in place of /sys. The lambda holds rig by reference, which
    // is sound because the window is local and goes before cleanup destroys the rig.
    LineTimingWindow window(rig.probe().Bus(), rig.probe().Port(), [&rig] { return rig.sim.SlavePath(); },
                            sys.path());
    window.show();

    QCOMPARE(window.Figure(BusTexts::FormatCaption()), BusTexts::LineFormat(9600, "8N1", 10, 1.042));
    // At 10 bits a character, 8 characters are 80 bits, or 8.3333 ms at 9600 baud, expected as
    // 8.334.
    QCOMPARE(window.Figure(BusTexts::RequestCaption()), BusTexts::Characters(8, 8.334));
    // A reply with 16 registers has 37 characters: address, function, byte count, 32 data bytes
    // and 2 of CRC. That is 370 bits, or about 38.542 ms.
    QCOMPARE(window.Figure(BusTexts::ReplyCaption()), BusTexts::Characters(37, 38.542));
    QVERIFY(window.Figure(BusTexts::AdapterCaption()).contains("16 ms"));
    QVERIFY(window.Figure(BusTexts::AdapterCaption()).contains("60"));
    QVERIFY(window.Figure(BusTexts::AdapterCaption()).contains(folder + "/latency_timer"));
    QVERIFY(window.Figure(BusTexts::AchievedCaption()) != BusTexts::NoRateYet());
    QCOMPARE(window.Table()->rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        QVERIFY(window.Table()->item(row, 2)->text() != BusTexts::NotMeasured());

    // Once the timer is 1 ms, the note says so and no more.
    QVERIFY(WriteFile(folder + "/latency_timer", "1\n"));
    // The window is shown anew after the file has changed, and the new timer value is expected
    // from then on.
    window.hide();
    window.show();
    QCOMPARE(window.Figure(BusTexts::AdapterCaption()), BusTexts::LatencyFine(1));
}

void TestE2eStations::badLineOfStationsSetIsNamed()
{
    // The second line is the bad one, as 300 does not fit the one-byte station address; the lines
    // around it must still give their two rows.
    QVERIFY(StartBus("2,\"主站\"\r\n300,\"远\"\r\n9,\"炉 9\"\r\n"));
    WindowRig& rig = *rig_;
    Button(rig, "cmdStations")->click();
    StationsWindow* window = rig.probe().Bus().Stations();
    QVERIFY(window);
    QVERIFY(window->Note()->text().contains("stations.set"));
    QVERIFY(window->Note()->text().contains(QStringLiteral("第 2 行")));
    QCOMPARE(window->Table()->rowCount(), 2);
    StartCycling(rig, QStringLiteral("200"));
    QTRY_VERIFY_WITH_TIMEOUT(GoodOf(rig, 9) >= 2, Generous);
    StopCycling(rig);
    // 300 cut down to one byte would be 300 - 256 = 44, so a request to 44 would mean the rejected
    // number had reached the line.
    QVERIFY(RequestsTo(rig, 44).isEmpty());
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included here, after the
// class.
QTEST_MAIN(TestE2eStations)
#include "test_e2e_stations.moc"
