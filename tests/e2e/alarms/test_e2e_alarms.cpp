// Alarms end to end: the console's serial code over a pseudo-terminal against
// vx2810-sim, alarms.set and the files it writes in a temporary folder.
#include "HistoryTestKey.h"
#include "TestFiles.h"
#include "WindowRig.h"
#include "bus/ScanPlan.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "pipeline/AlarmWatch.h"
#include "recording/RecordFiles.h"
#include "texts/AccessTexts.h"
#include "texts/AlarmTexts.h"
#include "texts/HistoryTexts.h"
#include "ui/alarms/AlarmControls.h"
#include "ui/bus/ScanWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

const QStringList FixedReadings = {"--measure", "1234,2345,3456,4567", "--no-drift"};

QPushButton* Pane(WindowRig& rig)
{
    return rig.window->findChild<QPushButton*>(QStringLiteral("cmdAlarms"));
}

void StartCycling(WindowRig& rig)
{
    rig.c().txtTimerSet[0]->setText(QStringLiteral("200"));
    rig.c().cmdOneM->click();
}

QTableWidget* AlarmTable(WindowRig& rig)
{
    QWidget* window = rig.probe().Alarms().Window();
    return window ? window->findChild<QTableWidget*>(QStringLiteral("tblAlarms")) : nullptr;
}

QStringList Row(QTableWidget* table, int row)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << table->item(row, c)->text();
    return cells;
}

QStringList ReadingsFiles(const QString& appFolder)
{
    QStringList paths;
    const QDir records(RecordsFolder(appFolder));
    for (const QString& name : records.entryList({"readings-*.csv"}, QDir::Files, QDir::Name))
        paths << records.filePath(name);
    return paths;
}

QStringList CsvLines(const QString& path)
{
    QStringList lines = QString::fromUtf8(ReadBytes(path)).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestE2eAlarms : public QObject {
    Q_OBJECT

private slots:
    // A reading moved above its limit at the instrument shows in the pane and
    // the window, is acknowledged under the operator's name, clears past the
    // deadband, and every step is in alarms.csv and in the recording.
    void highLimitRisesIsAcknowledgedAndClears()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument(FixedReadings));
        QVERIFY(WriteFile(rig.app.filePath("alarms.set"), "2,\"high\",40.00,0.50,0\r\n"));
        QVERIFY(rig.Load());
        rig.probe().Services().Alarms().SetOperator(QStringLiteral("tulpe"));
        QCOMPARE(Pane(rig)->text(), AlarmTexts::Pane(0));
        QCOMPARE(Pane(rig)->accessibleDescription(), AccessTexts::AlarmPaneNone());
        rig.window->findChild<QPushButton*>(QStringLiteral("cmdRecord"))->click();
        StartCycling(rig);
        QTRY_VERIFY_WITH_TIMEOUT(rig.c().lblCounter->text().toInt() >= 2, 10000);
        QCOMPARE(Pane(rig)->text(), AlarmTexts::Pane(0));

        rig.sim.SetFaults(QStringLiteral("set 1 4800\n"));
        QTRY_COMPARE_WITH_TIMEOUT(Pane(rig)->text(), AlarmTexts::Pane(1), 10000);
        QVERIFY(!Pane(rig)->styleSheet().isEmpty()); // coloured as well, its state said in words
        QCOMPARE(Pane(rig)->accessibleDescription(), AccessTexts::AlarmPaneUnacknowledged(1));

        Pane(rig)->click();
        QTableWidget* table = AlarmTable(rig);
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 1);
        QStringList row = Row(table, 0);
        QCOMPARE(row.mid(0, 4), (QStringList{AlarmTexts::Channel(2), AlarmTexts::KindHigh(), "40.00", "48.00"}));
        QCOMPARE(row[5], AlarmTexts::StateActiveUnacknowledged());
        table->selectRow(0);
        rig.probe().Alarms().Window()->findChild<QPushButton*>(QStringLiteral("cmdAcknowledge"))->click();
        QCOMPARE(Row(table, 0)[5], AlarmTexts::StateActiveAcknowledged());
        QCOMPARE(Pane(rig)->text(), AlarmTexts::Pane(1));
        QCOMPARE(Pane(rig)->accessibleDescription(), AccessTexts::AlarmPaneAcknowledged());

        // Inside the deadband it stays; past it, acknowledged, it is over.
        rig.sim.SetFaults(QStringLiteral("set 1 3960\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.c().txtValue1[1]->text() == Reading("39.60"), 10000);
        const int counter = rig.c().lblCounter->text().toInt();
        QTRY_VERIFY_WITH_TIMEOUT(rig.c().lblCounter->text().toInt() >= counter + 2, 10000);
        QCOMPARE(Pane(rig)->text(), AlarmTexts::Pane(1));
        rig.sim.SetFaults(QStringLiteral("set 1 2345\n"));
        QTRY_COMPARE_WITH_TIMEOUT(Pane(rig)->text(), AlarmTexts::Pane(0), 10000);
        QCOMPARE(table->rowCount(), 0);
        rig.c().cmdStopOnce->click();
        rig.window->findChild<QPushButton*>(QStringLiteral("cmdRecord"))->click();

        const QStringList journal = CsvLines(QDir(RecordsFolder(rig.app.path())).filePath("alarms.csv"));
        QCOMPARE(journal.size(), 4);
        QCOMPARE(journal[0], QStringLiteral("time,channel,kind,limit,value,state,operator"));
        QVERIFY2(journal[1].endsWith(",2,high,40.00,48.00,active-unacknowledged,"), qPrintable(journal[1]));
        QVERIFY2(journal[2].endsWith(",2,high,40.00,48.00,active-acknowledged,tulpe"), qPrintable(journal[2]));
        QVERIFY2(journal[3].endsWith(",2,high,40.00,23.45,normal,"), qPrintable(journal[3]));

        QTRY_COMPARE(ReadingsFiles(rig.app.path()).size(), 1);
        const QString readings = ReadingsFiles(rig.app.path()).first();
        QTRY_VERIFY_WITH_TIMEOUT(CsvLines(readings).size() >= 4, 10000);
        const QStringList lines = CsvLines(readings);
        QVERIFY(lines[0].endsWith(",response_ms,alarms"));
        int raised = 0;
        for (const QString& line : lines.mid(1)) {
            const QStringList cells = line.split(u',');
            QCOMPARE(cells.size(), 13);
            QCOMPARE(cells[12], cells[6].toInt() > 3950 ? QStringLiteral("ch2:high") : QString());
            raised += cells[12].isEmpty() ? 0 : 1;
        }
        QVERIFY(raised > 0);
    }

    // A scan holds the line longer than the default stale rule's 5 s: no poll
    // comes meanwhile, yet no channel goes stale; the window "报警" says why.
    void aScanHoldsStalenessBack()
    {
        WindowRig rig;
        QVERIFY(rig.Start(FixedReadings));
        StartCycling(rig);
        QTRY_VERIFY_WITH_TIMEOUT(rig.c().lblCounter->text().toInt() >= 2, 10000);
        Pane(rig)->click();
        auto* held = rig.probe().Alarms().Window()->findChild<QLabel*>(QStringLiteral("lblStalenessHeld"));
        QVERIFY(held);
        QVERIFY(!held->isVisibleTo(rig.probe().Alarms().Window()));

        rig.window->findChild<QPushButton*>(QStringLiteral("cmdScan"))->click();
        auto* scan = rig.window->findChild<ScanWindow*>();
        QVERIFY(scan);
        for (QCheckBox* box : scan->SpeedBoxes())
            box->setChecked(box->text() == QStringLiteral("9600"));
        scan->FirstStationBox()->setValue(10); // none answers: each probe waits its whole time
        scan->LastStationBox()->setValue(40);
        scan->TurnaroundBox()->setValue(300);
        QVERIFY(RemainingMicros(scan->Plan(), 0) > 8'000'000);
        // The scan runs inside the event loop: what shows while it runs is seen as it begins.
        bool seenHeld = false;
        connect(&rig.probe().Services().Alarms(), &AlarmWatch::StalenessHeldChanged, this, [&](bool on) {
            seenHeld = seenHeld || (on && held->isVisibleTo(rig.probe().Alarms().Window()));
        });
        QElapsedTimer took;
        took.start();
        scan->StartButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(scan->StartButton()->isEnabled(), 120000);
        QVERIFY2(took.elapsed() > 5000, "the scan was shorter than the stale rule");
        QVERIFY(!held->isVisibleTo(rig.probe().Alarms().Window()));

        // Polls again, and nothing was raised, kept or published.
        const int counter = rig.c().lblCounter->text().toInt();
        QTRY_VERIFY_WITH_TIMEOUT(rig.c().lblCounter->text().toInt() >= counter + 2, 10000);
        QCOMPARE(Pane(rig)->text(), AlarmTexts::Pane(0));
        QCOMPARE(AlarmTable(rig)->rowCount(), 0);
        for (const AlarmPoint& point : rig.probe().Services().Alarms().Evaluator().Points())
            QCOMPARE(point.state, AlarmState::Normal);
        QVERIFY(!QFileInfo::exists(QDir(RecordsFolder(rig.app.path())).filePath("alarms.csv")));
        QVERIFY(seenHeld);
    }

    // Without alarms.set every channel goes stale once the instrument falls
    // silent, and comes back with its first good reply; all are acknowledged at once.
    void silenceMakesEveryChannelStale()
    {
        WindowRig rig;
        QVERIFY(rig.Start(FixedReadings));
        StartCycling(rig);
        QTRY_VERIFY_WITH_TIMEOUT(rig.c().lblCounter->text().toInt() >= 2, 10000);
        rig.sim.SetFaults(QStringLiteral("silent\n"));
        QTRY_COMPARE_WITH_TIMEOUT(Pane(rig)->text(), AlarmTexts::Pane(4), 30000);
        rig.sim.SetFaults(QString());
        QTRY_COMPARE_WITH_TIMEOUT(Pane(rig)->text(), AlarmTexts::Pane(0), 10000);
        rig.c().cmdStopOnce->click();
        Pane(rig)->click();
        QTableWidget* table = AlarmTable(rig);
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 4);
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(Row(table, r)[1], AlarmTexts::KindStale());
            QCOMPARE(Row(table, r)[5], AlarmTexts::StateClearedUnacknowledged());
        }
        rig.probe().Alarms().Window()->findChild<QPushButton*>(QStringLiteral("cmdAcknowledgeAll"))->click();
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!rig.probe().Alarms().Window()->findChild<QCheckBox*>(QStringLiteral("chkAlarmSound"))->isChecked());
    }

    // With the calibration history attached, transitions go into history.db
    // under the logged-in name, chained, and alarms.csv is not written.
    void transitionsGoIntoTheHistory()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument(FixedReadings));
        QVERIFY(WriteFile(rig.app.filePath("alarms.set"), "1,\"low\",20.00,0,0\r\n"));
        QVERIFY(rig.Load());
        const QString path = QDir(rig.app.path()).filePath(HistoryFileName);
        {
            HistoryWriter history(path, TestHistoryKey());
            rig.window->AttachHistory(history, QStringLiteral("li"));
            rig.c().comDoOnce->click();
            QTRY_COMPARE_WITH_TIMEOUT(Pane(rig)->text(), AlarmTexts::Pane(1), 10000);
            rig.probe().Alarms().AcknowledgeAll();
            rig.window.reset();
        } // the writer's end writes what it still holds

        const HistoryCheck check = VerifyHistoryFile(path, TestHistorySecret());
        QCOMPARE(int(check.outcome), int(HistoryCheck::Outcome::Intact));
        QVERIFY2(check.message.startsWith(HistoryTexts::VerifyIntact().arg(path).arg(2) + u'\n'), qPrintable(check.message));
        QVERIFY(!QFileInfo::exists(QDir(RecordsFolder(rig.app.path())).filePath("alarms.csv")));
    }

    // The alarms watch the station of the window: a poll the bus makes of
    // another station raises nothing, however high its reading.
    void otherStationsOfTheBusRaiseNothing()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument(FixedReadings));
        QVERIFY(WriteFile(rig.app.filePath("alarms.set"), "1,\"high\",10.00,0,0\r\n"));
        QVERIFY(rig.Load());
        ExchangeRecord other;
        other.kind = ExchangeKind::MeasurementPoll;
        other.station = 5;
        other.bus = true;
        other.registers = {4000, 4000, 4000, 4000};
        other.verdict.kind = VerdictKind::Good;
        rig.probe().Records().Publish(other);
        QCOMPARE(Pane(rig)->text(), AlarmTexts::Pane(0));
        rig.c().comDoOnce->click();
        QTRY_COMPARE_WITH_TIMEOUT(Pane(rig)->text(), AlarmTexts::Pane(1), 10000);
    }

    // A bad line of alarms.set is named in the status bar; the good ones hold.
    void badLineIsNamed()
    {
        WindowRig rig;
        QVERIFY(rig.StartInstrument(FixedReadings));
        QVERIFY(WriteFile(rig.app.filePath("alarms.set"), "1,\"high\",10.00,0,0\r\n1,\"high\",x,0,0\r\n"));
        QVERIFY(rig.Load());
        const QLabel* device = rig.window->findChild<QLabel*>(QStringLiteral("lblDevice"));
        QVERIFY(device);
        QTRY_VERIFY2(device->text().contains(AlarmTexts::BadLine(2, QString())) ||
                         device->toolTip().contains(AlarmTexts::BadLine(2, QString())),
                     qPrintable(device->text()));
        QCOMPARE(rig.probe().Services().Alarms().Evaluator().Rules().size(), 1);
        rig.c().comDoOnce->click();
        QTRY_COMPARE_WITH_TIMEOUT(Pane(rig)->text(), AlarmTexts::Pane(1), 10000);
    }
};

QTEST_MAIN(TestE2eAlarms)
#include "test_e2e_alarms.moc"
