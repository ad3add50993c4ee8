/*
 * Records polls of a simulated instrument through the main window and checks the readings file,
 * the trend and the messages shown when writing fails. Most cases press the record toggle, poll,
 * wait until the file holds the expected number of lines, and then have an outside Python reader
 * parse it, so the file is not judged by the program's own code. The simulator's request times
 * serve as the reference for the recorded times. The trend cases compare the window with the store
 * of the session and with a recording opened from disk.
 */
#include "TmpfsMount.h"
#include "WindowRig.h"
#include "recording/TrendStore.h"
#include "texts/FilesTexts.h"
#include "texts/RecordingTexts.h"
#include "ui/trend/TrendWindow.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <ctime>
#include <unistd.h>

namespace {

// In the file these become 12.34, 00.05, 00.00 and 655.34. The value 65535 is the special one: its
// reading is zero while its raw column keeps 65535.
const QStringList FixedReadings = {"--measure", "1234,5,65535,65534", "--no-drift"};
// The cases address cells by position: 0 is the time, 1 to 4 the readings, 5 to 8 the raw
// registers, 9 the station, 10 the verdict, 11 the response time and 12 the alarms. A column added
// in the middle shifts all the later indexes.
const QStringList Header = {"time", "ch1",  "ch2",     "ch3",    "ch4",    "raw1",
                            "raw2", "raw3", "raw4",    "station", "verdict", "response_ms", "alarms"};

// What the Python reader returned, with each cell kept as text so that the exact spelling can be
// compared. The ms list is taken as one time per row, in milliseconds, in row order.
struct CsvFile {
    QStringList header;
    QList<QStringList> rows;
    QList<double> ms;
    QString error;
};

// The file as Python's csv module reads it.
CsvFile ReadWithPython(const QString& path)
{
    CsvFile file;
    QProcess python;
    python.start(qEnvironmentVariable("VX_PYTHON", QStringLiteral("python3")),
                 {qEnvironmentVariable("VX_CSV_READER"), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        file.error = QString::fromUtf8(python.readAllStandardError());
        return file;
    }
    // A missing key gives an empty list and not an error, which is why callers also check the
    // header or the number of rows.
    const QJsonObject json = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue& v : json.value("header").toArray())
        file.header << v.toString();
    for (const QJsonValue& row : json.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue& v : row.toArray())
            cells << v.toString();
        file.rows << cells;
    }
    for (const QJsonValue& v : json.value("ms").toArray())
        file.ms << v.toDouble();
    return file;
}

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so a caller waiting for a line count simply
    // tries again.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList RecordFiles(const QString& appFolder)
{
    QStringList paths;
    const QDir records(QDir(appFolder).filePath("records"));
    // The names carry date and time in fixed width, so sorting by name puts the oldest file first.
    for (const QString& name : records.entryList({"readings-*.csv"}, QDir::Files, QDir::Name))
        paths << records.filePath(name);
    return paths;
}

// "+08:00" for the zone the test runs in.
QString LocalOffset()
{
    const int offset = QDateTime::currentDateTime().offsetFromUtc();
    // The sign is dropped before dividing and put back as a character. An offset of -12600 seconds
    // gives 210 minutes, then 3 and 30, and so "-03:30".
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(offset < 0 ? '-' : '+')
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Polls at intervalMs until the counter shows polls, then stops. The
// condition is looked at between exchanges, never inside one.
bool Cycle(WindowRig& rig, int polls, const QString& intervalMs, int timeoutMs)
{
    // The interval is entered before the start button is pressed, as an operator would do it.
    rig.c().txtTimerSet[0]->setText(intervalMs);
    rig.c().cmdOneM->click();
    QElapsedTimer clock;
    clock.start();
    // qWait runs the event loop, so the window's timers and replies are served on this same thread
    // while the test waits.
    while (rig.c().lblCounter->text().toInt() < polls && clock.elapsed() < timeoutMs)
        QTest::qWait(2);
    // Stop is pressed after a timeout too, so a failed run does not leave the window polling.
    rig.c().cmdStopOnce->click();
    return clock.elapsed() < timeoutMs;
}

QPushButton* Button(WindowRig& rig, const char* name)
{
    return rig.window->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The status bar's toggle "记录", pressed or released as the operator does.
void SetRecordToggle(WindowRig& rig, bool down)
{
    QPushButton* record = Button(rig, "cmdRecord");
    QVERIFY(record);
    QCOMPARE(record->text(), RecordingTexts::RecordButton());
    QVERIFY(record->isCheckable());
    // A click flips a checkable button, so it is pressed only when its state differs from the
    // wanted one.
    if (record->isChecked() != down)
        record->click();
    // The button and the recorder behind it must agree, not just the button's look.
    QCOMPARE(rig.probe().Recording().Recording(), down);
}

// A session that runs over local midnight rightly starts a second file; these
// cases count on one. Within the hour before midnight the test runs in the
// other zone its environment names, one with the same kind of offset.
void AwayFromMidnight()
{
    const QByteArray other = qgetenv("VX_TZ_NEAR_MIDNIGHT");
    const QDateTime now = QDateTime::currentDateTime();
    // At 23:15 there are 2700 seconds left and the zone is changed; at 22:30 there are 5400 and it
    // stays. Without the variable the zone stays in either case.
    if (!other.isEmpty() && now.secsTo(QDateTime(now.date().addDays(1), QTime(0, 0))) < 3600) {
        qputenv("TZ", other);
        // The C library reads TZ again here, so local times from now on follow the new zone.
        tzset();
        qInfo("near midnight: runs in %s", other.constData());
    }
}

} // namespace

class TestE2eRecording : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Done once before the cases, so that file names, time stamps and LocalOffset all use the
        // same zone.
        AwayFromMidnight();
        // Makes sure the run meant for a decimal comma really has one; otherwise the checks for a
        // decimal point in the file would prove nothing.
        if (qEnvironmentVariableIsSet("VX_DECIMAL_COMMA"))
            QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }

    void twentyPollsAt500ms()
    {
        WindowRig rig;
        QVERIFY(rig.Start(FixedReadings));
        // Recording starts before the first poll, so that polls and rows can be matched one to
        // one.
        SetRecordToggle(rig, true);
        QVERIFY(Cycle(rig, 20, QStringLiteral("500"), 60000));
        const int requestsBefore = static_cast<int>(rig.Requests().size());
        SetRecordToggle(rig, false);
        QCOMPARE(rig.c().txtValue1[0]->text(), Reading("12.34")); // the tiles keep the locale
        QCOMPARE(rig.c().txtValue1[3]->text(), Reading("655.34"));

        QTRY_COMPARE(RecordFiles(rig.app.path()).size(), 1);
        const QString path = RecordFiles(rig.app.path()).first();
        QVERIFY(QFileInfo(path).fileName().contains(QRegularExpression("^readings-\\d{8}-\\d{6}\\.csv$")));
        // The header and twenty rows. Waiting for the last line break keeps Python from reading a
        // file that is still being written.
        QTRY_COMPARE(ReadAll(path).count('\n'), 21);
        const CsvFile csv = ReadWithPython(path);
        QVERIFY2(csv.error.isEmpty(), qPrintable(csv.error));
        QCOMPARE(csv.header, Header);
        QCOMPARE(csv.rows.size(), 20);
        // As many requests as rows: no poll was left out of the file and none was written twice.
        QCOMPARE(requestsBefore, 20);
        for (const QStringList& row : csv.rows) {
            QCOMPARE(row.size(), 13);
            QVERIFY2(row[0].endsWith(LocalOffset()), qPrintable(row[0]));
            QVERIFY(row[0].contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d$")));
            // Always a decimal point and two decimals, although the tiles above follow the locale.
            QCOMPARE(row.mid(1, 4), (QStringList{"12.34", "00.05", "00.00", "655.34"}));
            QCOMPARE(row.mid(5, 4), (QStringList{"1234", "5", "65535", "65534"}));
            QCOMPARE(row[9], QStringLiteral("2"));
            QCOMPARE(row[10], QStringLiteral("ok")); // a code, whatever the language
            bool isNumber = false;
            const double response = row[11].toDouble(&isNumber);
            QVERIFY2(isNumber && response > 0.0 && response < 200.0 && row[11].contains(QRegularExpression("^\\d+\\.\\d$")),
                     qPrintable(row[11]));
        }
        // 500 ms apart, within the jitter the polls themselves had at the instrument.
        const QList<SimEvent> requests = rig.RequestEvents();
        QList<double> intervals;
        // Row i belongs to request i, which holds because both counts were checked to be 20.
        // Comparing gaps and not times avoids tying the two clocks together: 508 ms written
        // against 503 ms polled differ by 5 and pass.
        for (qsizetype i = 1; i < csv.ms.size(); ++i) {
            const double written = csv.ms[i] - csv.ms[i - 1];
            const double polled = double(requests[i].micros - requests[i - 1].micros) / 1000.0;
            QVERIFY2(std::abs(written - polled) < 50.0, qPrintable(QStringLiteral("%1 vs %2").arg(written).arg(polled)));
            intervals << written;
        }
        // Twenty rows give 19 gaps, so index 9 is the median. A single late poll on a busy machine
        // does not move it much, as it would a mean.
        std::sort(intervals.begin(), intervals.end());
        QVERIFY2(std::abs(intervals[intervals.size() / 2] - 500.0) < 25.0, qPrintable(QString::number(intervals[9])));
    }

    void silentInstrumentWritesALineWithoutReadings()
    {
        WindowRig rig;
        QVERIFY(rig.Start(FixedReadings + QStringList{"--silent"}));
        SetRecordToggle(rig, true);
        rig.c().comDoOnce->click();
        // A poll without an answer counts as a poll too.
        QTRY_COMPARE(rig.c().lblCounter->text(), QStringLiteral("1"));
        QTRY_COMPARE(RecordFiles(rig.app.path()).size(), 1);
        const QString path = RecordFiles(rig.app.path()).first();
        // The header and the one line for the failed poll.
        QTRY_COMPARE(ReadAll(path).count('\n'), 2);
        const CsvFile csv = ReadWithPython(path);
        QVERIFY2(csv.error.isEmpty(), qPrintable(csv.error));
        QCOMPARE(csv.rows.size(), 1);
        const QStringList row = csv.rows.first();
        QVERIFY(!row[0].isEmpty());
        // Readings and raw registers are empty and not zero, since a zero would look like a
        // measured value.
        QCOMPARE(row.mid(1, 8), QStringList(8, QString()));
        QCOMPARE(row[9], QStringLiteral("2"));
        QCOMPARE(row[10], QStringLiteral("no_reply"));
        QCOMPARE(row[11], QString()); // no reply, no response time
        // Silence goes into the verdict column and must not open a message box.
        QVERIFY(rig.boxes.shown.isEmpty());
    }

    void fullDiskStopsOnceWhilePollingGoesOn()
    {
        WindowRig rig;
        QVERIFY(rig.Start(FixedReadings));
        const QString records = rig.app.filePath("records");
        // Mounted over the records folder only, so the rest of the console's folder keeps its
        // space. Being declared after rig, it is also destroyed before it.
        const Mount disk(records, 0, "size=64k");
        if (!disk.Mounted())
            QSKIP(qPrintable(QStringLiteral("cannot mount a 64 KiB tmpfs here (%1); test_recording fills a disk "
                                            "behind the writer's seam instead").arg(disk.Why())));
        // Leave one page free (tmpfs gives out whole pages): room for about fifty lines.
        {
            QFile filler(QDir(records).filePath("filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(1024, 'x');
            // The flush is needed because QFile buffers: without it a write could succeed in
            // memory although the disk is already full.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        QVERIFY(QFile::resize(QDir(records).filePath("filler"), QFileInfo(QDir(records).filePath("filler")).size() - 4096));

        SetRecordToggle(rig, true);
        rig.c().txtTimerSet[0]->setText("100");
        rig.c().cmdOneM->click();
        // About fifty lines at 100 ms fill the free page in some five seconds, so the limit of
        // 60000 is ample.
        QTRY_COMPARE_WITH_TIMEOUT(rig.boxes.shown.size(), 1, 60000);
        QVERIFY(!rig.probe().Recording().Recording());
        QVERIFY(!Button(rig, "cmdRecord")->isChecked()); // the toggle has come up
        const int counterAtFailure = rig.c().lblCounter->text().toInt();
        // Five more polls after the failure show that polling did not stop with the recording.
        // They also give a second message the chance to appear before the count is checked again.
        QTRY_VERIFY_WITH_TIMEOUT(rig.c().lblCounter->text().toInt() >= counterAtFailure + 5, 10000);
        rig.c().cmdStopOnce->click();
        QCOMPARE(rig.boxes.shown.size(), 1);

        const QStringList files = RecordFiles(rig.app.path());
        QCOMPARE(files.size(), 1);
        QCOMPARE(rig.boxes.shown.first().prompt,
                 RecordingTexts::WriteFailed().arg(QDir::toNativeSeparators(files.first()), FilesTexts::ReasonDiskFull()));
        QCOMPARE(rig.boxes.shown.first().icon, MessageIcon::Warning);
        const QByteArray content = ReadAll(files.first());
        // A line that did not fit must leave no fragment behind; the file ends with the last whole
        // line.
        QVERIFY(content.endsWith('\n'));
        const CsvFile csv = ReadWithPython(files.first());
        QVERIFY2(csv.error.isEmpty(), qPrintable(csv.error));
        QVERIFY(csv.rows.size() >= 5);
        for (const QStringList& row : csv.rows) {
            QCOMPARE(row.size(), 13);
            QCOMPARE(row[1], QStringLiteral("12.34"));
        }

        // Started again with not a byte left: one more message, and no file without its header.
        {
            QFile rest(QDir(records).filePath("rest"));
            // Unbuffered, so each single byte meets the disk at once and the loop ends at the
            // first one refused.
            QVERIFY(rest.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            while (rest.write("x", 1) == 1) {
            }
        }
        SetRecordToggle(rig, true);
        rig.c().comDoOnce->click();
        QTRY_COMPARE_WITH_TIMEOUT(rig.boxes.shown.size(), 2, 30000);
        QVERIFY(rig.boxes.shown.last().prompt.contains(FilesTexts::ReasonDiskFull()));
        // The list of files and the content of the first one are both unchanged by the failed
        // restart.
        QCOMPARE(RecordFiles(rig.app.path()), files);
        QCOMPARE(ReadAll(files.first()), content);
    }

    void readOnlyFolderSaysSoAtTheFirstPoll()
    {
        WindowRig rig;
        QVERIFY(rig.Start(FixedReadings));
        const QString records = rig.app.filePath("records");
        std::unique_ptr<Mount> readOnly;
        // Root is not held back by permission bits, so it needs a read-only mount; other users
        // cannot mount but are stopped by the bits.
        if (::geteuid() == 0) {
            readOnly = std::make_unique<Mount>(records, MS_RDONLY, "size=64k");
            if (!readOnly->Mounted())
                QSKIP(qPrintable(QStringLiteral("root ignores folder permissions and cannot mount one read-only "
                                                "here (%1)").arg(readOnly->Why())));
        } else {
            QVERIFY(QDir().mkpath(records));
            // Read and execute still let the folder be listed and entered, but no file can be
            // created in it.
            QVERIFY(QFile::setPermissions(records, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        SetRecordToggle(rig, true);
        // Gives a message that comes too early the time to show up.
        QTest::qWait(100);
        QVERIFY(rig.boxes.shown.isEmpty()); // nothing is written before a poll
        rig.c().comDoOnce->click();
        QTRY_COMPARE(rig.boxes.shown.size(), 1);
        QVERIFY(rig.boxes.shown.first().prompt.contains(FilesTexts::ReasonNotWritable()));
        QVERIFY(rig.boxes.shown.first().prompt.contains(QDir::toNativeSeparators(records)));
        QVERIFY(!rig.probe().Recording().Recording());
        // The poll itself succeeded, so the tile shows its reading although nothing could be
        // recorded.
        QCOMPARE(rig.c().txtValue1[0]->text(), Reading("12.34"));
        // A null readOnly means the folder's own bits were changed above, so they are set back
        // here.
        if (!readOnly)
            QFile::setPermissions(records, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void trendHoldsEveryPollOfTheSession()
    {
        WindowRig rig;
        QVERIFY(rig.Start(FixedReadings));
        // The record toggle is not pressed in this case: the store fills from polling alone.
        QVERIFY(Cycle(rig, 10, QStringLiteral("100"), 30000));
        QPushButton* trendButton = Button(rig, "cmdTrend");
        QVERIFY(trendButton);
        QCOMPARE(trendButton->text(), RecordingTexts::TrendButton());
        trendButton->click(); // opened after ten polls: it shows them
        TrendWindow* trend = rig.probe().Recording().Trend();
        QVERIFY(trend);
        QVERIFY(QTest::qWaitForWindowExposed(trend));
        QCOMPARE(trend->windowTitle(), RecordingTexts::TrendTitle());
        QCOMPARE(trend->Series(0)->count(), 10);

        QVERIFY(Cycle(rig, 20, QStringLiteral("100"), 30000)); // the counter starts again at 0
        // A reference, so the sizes read further down follow the live store.
        const TrendStore& store = rig.probe().Recording().Store();
        // Ten and twenty polls: the restarted counter must not empty the store.
        QCOMPARE(store.Size(), std::size_t{30});
        QTRY_COMPARE(trend->Series(0)->count(), 30);
        const QList<double> served = {12.34, 0.05, 0.0, 655.34}; // 65535 is drawn as the tile shows it
        for (int k = 0; k < 4; ++k) {
            const QList<QPointF> points = trend->Series(k)->points();
            QCOMPARE(points.size(), 30);
            for (const QPointF& p : points)
                QCOMPARE(p.y(), served[k]);
        }

        // Spans and pause change what is drawn, never what is kept.
        auto* axis = qobject_cast<QDateTimeAxis*>(trend->ChartView()->chart()->axes(Qt::Horizontal).first());
        trend->SetSpan(TrendWindow::Span::OneMinute);
        // The axis spans the chosen time exactly, even though the session lasted only a few
        // seconds.
        QCOMPARE(axis->max().toMSecsSinceEpoch() - axis->min().toMSecsSinceEpoch(), 60'000);
        trend->SetSpan(TrendWindow::Span::OneHour);
        QCOMPARE(axis->max().toMSecsSinceEpoch() - axis->min().toMSecsSinceEpoch(), 3'600'000);
        trend->SetSpan(TrendWindow::Span::All);
        // With all shown, the axis begins at the oldest poll kept.
        QCOMPARE(axis->min().toMSecsSinceEpoch(), store.Oldest().ms);
        QCOMPARE(store.Size(), std::size_t{30});
        trend->SetPaused(true);
        rig.c().comDoOnce->click();
        rig.c().comDoOnce->click();
        // The store grows by two while the window is paused.
        QTRY_COMPARE(store.Size(), std::size_t{32});
        // With a redraw still waiting, the count of 30 below could be right only for the moment.
        for (const QTimer* timer : trend->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY(!timer->isActive()); // no redraw is due
        QCOMPARE(trend->Series(0)->count(), 30);
        trend->SetPaused(false);
        // Compared without a wait: ending the pause has to draw the two held back points at once.
        QCOMPARE(trend->Series(0)->count(), 32);
    }

    // What was recorded opens in the trend as the session drew it.
    void aRecordingOpensInTheTrendAsTheSessionDrewIt()
    {
        WindowRig rig;
        QVERIFY(rig.Start(FixedReadings));
        // Pressed before the first poll, so the file and the session's trend cover the same ten
        // polls.
        SetRecordToggle(rig, true);
        QVERIFY(Cycle(rig, 10, QStringLiteral("100"), 30000));
        SetRecordToggle(rig, false);
        QTRY_COMPARE(RecordFiles(rig.app.path()).size(), 1);
        const QString path = RecordFiles(rig.app.path()).first();
        QTRY_COMPARE(ReadAll(path).count('\n'), 11);

        Button(rig, "cmdTrend")->click();
        TrendWindow* trend = rig.probe().Recording().Trend();
        QVERIFY(trend);
        // All points must be drawn in the live window, or a shorter span could leave some out of
        // the comparison.
        trend->SetSpan(TrendWindow::Span::All);
        QSignalSpy opened(trend, &TrendWindow::recordingOpened);
        trend->OpenRecording(path);
        // This waits for a signal that arrives from now on, so the opening has to finish in the
        // event loop and not inside OpenRecording.
        QVERIFY(opened.wait(30000));
        auto* file = opened.first().first().value<TrendWindow*>();
        QCOMPARE(file->windowTitle(), RecordingTexts::RecordedTitle().arg(QFileInfo(path).fileName()));
        QVERIFY(file->NoteText().isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(file));
        for (int k = 0; k < 4; ++k) {
            // One unbroken line per channel: ten polls in a row must not be split by a gap.
            QCOMPARE(file->Lines(k).size(), 1);
            // Times are compared along with values, so the milliseconds must survive the way
            // through the file.
            QCOMPARE(file->Lines(k).first(), trend->Series(k)->points());
        }
        QVERIFY(rig.boxes.shown.isEmpty());
        file->close();
    }
};

QTEST_MAIN(TestE2eRecording)
#include "test_e2e_recording.moc"
