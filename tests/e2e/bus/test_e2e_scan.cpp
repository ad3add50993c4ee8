/*
 * Drives the scan window against a simulated line and checks what the operator ends up with: the
 * table of finds, the message boxes, the two settings files and the speed of the port. Each test
 * builds its own WindowRig, starts it with mixedLine and opens the window through its button.
 * Where a scan runs, Choose sets the plan, the start button is clicked, and that button being
 * enabled again tells that the scan is over; only then are the results read.
 */
#include "WindowRig.h"

#include "bus/BusScanner.h"
#include "texts/BusTexts.h"
#include "ui/bus/ScanWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// Instruments at 2, 5 and 9 (5 silent), another device at 7.
const QStringList mixedLine = {"--station", "2,5,9", "--other-device", "7", "--silent-station", "5"};

// A loaded machine may hold the instrument back well past an instrument's
// own turnaround; what is under test here is what the scan makes of the
// replies, not how soon they come.
constexpr int generousTurnaroundMs = 300;

// A file that cannot be opened gives an empty array, so a missing file shows up as a failed
// comparison.
QByteArray FileText(const WindowRig& rig, const char* name)
{
    QFile file(rig.app.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives null when the button or the window is not there, so callers check the result before using
// it. The window is looked up right after the click, so the click itself has to create it.
ScanWindow* OpenScan(WindowRig& rig)
{
    auto* button = rig.window->findChild<QPushButton*>(QStringLiteral("cmdScan"));
    if (!button)
        return nullptr;
    button->click();
    return rig.window->findChild<ScanWindow*>();
}

// One speed, stations first..last.
void Choose(ScanWindow& scan, int speed, int first, int last, bool firstOnly)
{
    // Boxes are unticked as well as ticked, because the window opens with the panel's speeds
    // already chosen.
    for (QCheckBox* box : scan.SpeedBoxes())
        box->setChecked(box->text() == QString::number(speed));
    scan.FirstStationBox()->setValue(first);
    scan.LastStationBox()->setValue(last);
    scan.TurnaroundBox()->setValue(generousTurnaroundMs);
    scan.FirstOnlyBox()->setChecked(firstOnly);
}

// Gives one "speed station kind" string for each find in table order, so a comparison also checks
// the order of the finds. The first three cells of a row must be filled, as item() returns null
// for an empty one.
QStringList Rows(const ScanWindow& scan)
{
    QStringList rows;
    for (int row = 0; row < scan.Finds()->rowCount(); ++row)
        rows << QStringLiteral("%1 %2 %3")
                    .arg(scan.Finds()->item(row, 0)->text(), scan.Finds()->item(row, 1)->text(),
                         scan.Finds()->item(row, 2)->text());
    return rows;
}

} // namespace

class TestE2eScan : public QObject {
    Q_OBJECT

private slots:
    void findsTheStations_data()
    {
        QTest::addColumn<bool>("firstOnly");
        QTest::addColumn<bool>("stopAtFirstFind");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("state");
        const QString thisModel = "9600 2 " + BusTexts::ThisModel();
        // clang-format off
        QTest::newRow("whole line") << false << false
            << QStringList{thisModel, "9600 7 " + BusTexts::OtherDevice(), "9600 9 " + BusTexts::ThisModel()} << BusTexts::ScanEnded(3);
        QTest::newRow("first only") << true << false << QStringList{thisModel} << BusTexts::ScanEnded(1);
        // Same finds as the row above, but cut off by the stop button, so only the state text
        // tells the two apart.
        QTest::newRow("stopped") << false << true << QStringList{thisModel} << BusTexts::ScanStopped(1);
        // clang-format on
    }
    void findsTheStations()
    {
        QFETCH(bool, firstOnly);
        QFETCH(bool, stopAtFirstFind);
        QFETCH(QStringList, rows);
        QFETCH(QString, state);
        WindowRig rig;
        QVERIFY(rig.Start(mixedLine));
        ScanWindow* scan = OpenScan(rig);
        QVERIFY(scan);
        Choose(*scan, 9600, 1, 10, firstOnly);
        // Stop is clicked from the signal of the find itself, which ties it to station 2 and not
        // to a moment in time.
        if (stopAtFirstFind)
            connect(rig.window->findChild<BusScanner*>(), &BusScanner::Found, scan,
                    [scan] { scan->StopButton()->click(); });
        scan->StartButton()->click();
        // Relies on the button being disabled while the scan runs; were it left enabled, the wait
        // would pass at once and the table be read too early.
        QTRY_VERIFY_WITH_TIMEOUT(scan->StartButton()->isEnabled(), 60000);
        QCOMPARE(Rows(*scan), rows);
        QCOMPARE(scan->State()->text(), state);
        // Past the first find nothing more reached an instrument.
        const QList<QByteArray> requests = rig.Requests();
        if (rows.size() == 1) {
            QCOMPARE(requests.size(), 2);
            QCOMPARE(int(requests.last()[0]), 2);
        } else {
            QVERIFY(!requests.isEmpty());
            QCOMPARE(int(requests.last()[0]), 9);
        }
        // The port is back at the speed it had.
        QCOMPARE(rig.probe().Port().Settings(), QStringLiteral("9600,N,8,1"));
        QVERIFY(rig.boxes.shown.isEmpty());
    }

    // The probes are exchanges of the line like any other: the counters
    // count them.
    void probesAreCounted()
    {
        WindowRig rig;
        QVERIFY(rig.Start(mixedLine));
        ScanWindow* scan = OpenScan(rig);
        QVERIFY(scan);
        Choose(*scan, 9600, 1, 3, false);
        // Created after the rig has started, so that only exchanges from here on count. Nothing
        // answers at 1 and 3, so the total of 4 shows that unanswered probes are counted too.
        QSignalSpy told(&rig.probe().Records(), &ExchangeRecords::Ended);
        scan->StartButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(scan->StartButton()->isEnabled(), 60000);
        QCOMPARE(told.size(), 4); // 1, 2 twice, 3
    }

    // 使用 says "Save successfully" only once comm.set and ModSet.set both
    // hold the find; ModSet.set broken, it says why and never that.
    void useFillsThePortPanel_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("modSetBroken");
        QTest::newRow("a speed of the panel") << 19200 << true << false;
        QTest::newRow("a speed the panel does not offer") << 4800 << false << false;
        QTest::newRow("ModSet.set unreadable") << 19200 << true << true;
    }
    void useFillsThePortPanel()
    {
        QFETCH(int, speed);
        QFETCH(bool, used);
        QFETCH(bool, modSetBroken);
        WindowRig rig;
        QVERIFY(rig.Start(mixedLine));
        QStringList filesAtEachBox;
        // Reads both files at the moment a box opens. Reading them afterwards would not show
        // whether they were written before the message or after it.
        rig.boxes.onShow = [&] {
            filesAtEachBox << QString::fromLatin1(FileText(rig, "comm.set") + FileText(rig, "ModSet.set"));
        };
        if (modSetBroken) {
            // Written after Start, so the rig has started with a good file and the broken one is
            // met later. Leaving the block closes the file, which writes out its buffer.
            QFile modSet(rig.app.filePath("ModSet.set"));
            QVERIFY(modSet.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(modSet.write("x\r\n") == 3);
        }
        ScanWindow* scan = OpenScan(rig);
        QVERIFY(scan);
        Choose(*scan, speed, 8, 9, false);
        scan->StartButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(scan->StartButton()->isEnabled(), 60000);
        QCOMPARE(scan->Finds()->rowCount(), 1);
        QVERIFY(!scan->UseButton()->isEnabled());
        scan->Finds()->selectRow(0);
        QVERIFY(scan->UseButton()->isEnabled());
        scan->UseButton()->click();
        // A refused find changes nothing: the station field and both files keep station 2 and
        // 9600, and the box names the speed.
        if (!used) {
            QTRY_COMPARE_WITH_TIMEOUT(rig.boxes.shown.size(), 1, 10000);
            QVERIFY(rig.boxes.shown[0].prompt.contains(QString::number(speed)));
            QCOMPARE(rig.c().txtStationID->text(), QStringLiteral("2"));
            QCOMPARE(FileText(rig, "comm.set"), QByteArray("9,9600\r\n"));
            QCOMPARE(FileText(rig, "ModSet.set"), QByteArray("1,2,16,0\r\n"));
            return;
        }
        if (modSetBroken) {
            QTRY_COMPARE_WITH_TIMEOUT(rig.boxes.shown.size(), 1, 10000);
            // The expected text is built without a reason and trimmed, so whatever reason follows
            // the fixed words passes.
            QVERIFY2(rig.boxes.shown[0].prompt.startsWith(BusTexts::StationNotSaved(QString()).trimmed()),
                     qPrintable(rig.boxes.shown[0].prompt));
            QCOMPARE(rig.boxes.shown[0].icon, MessageIcon::Warning);
            QCOMPARE(FileText(rig, "ModSet.set"), QByteArray("x\r\n"));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(rig.boxes.shown.size(), 1, 10000);
        QCOMPARE(rig.boxes.shown[0].prompt, QStringLiteral("Save successfully"));
        // A single entry means a single box, with both files complete when it opened. In comm.set
        // only the second field changes, 9600 to 19200; the 9 before it was there already and is
        // not the station. ModSet.set holds the station in its second field, 2 before and 9 now.
        QCOMPARE(filesAtEachBox, QStringList{QStringLiteral("9,19200\r\n1,9,16,0\r\n")});
        QCOMPARE(rig.c().Combo2->currentText(), QString::number(speed));
        QCOMPARE(rig.c().txtStationID->text(), QStringLiteral("9"));
        QCOMPARE(FileText(rig, "comm.set"), QByteArray("9,19200\r\n"));
        QCOMPARE(FileText(rig, "ModSet.set"), QByteArray("1,9,16,0\r\n"));
        QCOMPARE(rig.probe().Port().Settings(), QStringLiteral("19200,N,8,1"));
        // The next poll asks the station found.
        rig.c().comDoOnce->click();
        QCOMPARE(int(rig.Requests().last()[0]), 9);
    }

    // No scan starts here, so the test waits for the box and not for the start button, which must
    // stay enabled for another try.
    void closedPortIsNotScanned()
    {
        WindowRig rig;
        QVERIFY(rig.Start(mixedLine));
        rig.probe().Port().SetPortOpen(false);
        ScanWindow* scan = OpenScan(rig);
        QVERIFY(scan);
        Choose(*scan, 9600, 1, 3, false);
        scan->StartButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(rig.boxes.shown.size(), 1, 10000);
        QCOMPARE(rig.boxes.shown[0].prompt, BusTexts::PortClosed());
        QVERIFY(scan->StartButton()->isEnabled());
    }

    // At first only the speeds 使用 can take are ticked; the others stay to be
    // chosen and say why 使用 cannot take what they find.
    void firstTicksThePanelsSpeeds()
    {
        WindowRig rig;
        QVERIFY(rig.Start(mixedLine));
        ScanWindow* scan = OpenScan(rig);
        QVERIFY(scan);
        // Read from the panel's own list, so a speed added there needs no change here. The plan
        // must name the speeds in the same order for the comparison to hold.
        QList<std::int32_t> panel;
        for (int index = 0; index < rig.c().Combo2->count(); ++index)
            panel << rig.c().Combo2->itemText(index).toInt();
        QCOMPARE(scan->Plan().speeds, panel);
        for (QCheckBox* box : scan->SpeedBoxes()) {
            const bool offered = panel.contains(box->text().toInt());
            QCOMPARE(box->isChecked(), offered);
            QVERIFY(box->isEnabled());
            QCOMPARE(box->toolTip(), offered ? QString() : BusTexts::SpeedNotInPanelTip());
            QCOMPARE(box->accessibleDescription(), box->toolTip());
        }
    }

    // The refusal has to come before anything goes out on the line, hence the check that no
    // request was received.
    void planWithoutSpeedIsRefused()
    {
        WindowRig rig;
        QVERIFY(rig.Start(mixedLine));
        ScanWindow* scan = OpenScan(rig);
        QVERIFY(scan);
        for (QCheckBox* box : scan->SpeedBoxes())
            box->setChecked(false);
        scan->StartButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(rig.boxes.shown.size(), 1, 10000);
        QCOMPARE(rig.boxes.shown[0].prompt, BusTexts::NoSpeedChosen());
        QVERIFY(rig.Requests().isEmpty());
    }
};

// Unlike the appless variant, this creates the application object that widgets and the event loop
// need.
QTEST_MAIN(TestE2eScan)
#include "test_e2e_scan.moc"
