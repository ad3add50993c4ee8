#include "FrameTexts.h"
#include "WindowRig.h"

#include "diagnostics/Verdict.h"
#include "diagnostics/VerdictTable.h"
#include "exchange/ExchangeRecords.h"
#include "ui/TextBoxes.h"
#include "ui/status/StatusBar.h"
#include "ui/recording/RecordingControls.h"
#include "ui/traffic/TrafficLogWindow.h"
#include "ui/traffic/TrafficModel.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace {

enum class Operation { Poll, Read, Write };

const QByteArray pollRequest = Hex("02 03 00 00 00 10 44 35");
const QByteArray readRequest = Hex("02 03 00 31 00 07 55 F4");
const QStringList goodRow = {"10000", "0", "0", "5000", "0", "1000", "4"};

const std::array<const char*, 8> counterLabels = {"lblRequests",   "lblGood",       "lblNoReply", "lblCheckErrors",
                                                   "lblExceptions", "lblIncomplete", "lblLate",    "lblOther"};
const std::array<const char*, 8> captions = {"请求", "正常", "无应答", "校验错", "异常", "不完整", "晚到", "其他"};

QLabel* Pane(WindowRig& rig, const char* name)
{
    return rig.window->findChild<QLabel*>(QString::fromLatin1(name));
}

// The counters as the status bar shows them.
QStringList CounterTexts(WindowRig& rig)
{
    QStringList texts;
    for (const char* name : counterLabels)
        texts << Pane(rig, name)->text();
    return texts;
}

// "请求 N" and the others, from the numbers.
QStringList Expected(const std::array<int, 8>& counts)
{
    QStringList texts;
    for (std::size_t i = 0; i < counts.size(); ++i)
        texts << QStringLiteral("%1 %2").arg(QString::fromUtf8(captions[i])).arg(counts[i]);
    return texts;
}

void SetRow(MainWindowControls& c, std::size_t Index, const QStringList& values)
{
    const std::array<QLineEdit*, 7> row = {c.txtVoltageA[Index], c.txtVoltageB[Index], c.txtVoltageH[Index],
                                           c.txtVoltageL[Index], c.txtDisplayH[Index], c.txtDisplayL[Index],
                                           c.txtUnit[Index]};
    for (std::size_t k = 0; k < row.size(); ++k)
        row[k]->setText(values[static_cast<int>(k)]);
}

void Run(MainWindowControls& c, Operation operation)
{
    switch (operation) {
    case Operation::Poll:
        c.comDoOnce->click();
        break;
    case Operation::Read:
        c.cmdRead[0]->click();
        break;
    case Operation::Write:
        SetRow(c, 0, goodRow);
        c.CmdWrite[0]->click();
        break;
    }
}

// The lines of a text file, without their line ends.
QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every record the window tells, in order.
class ToldRecords : public QList<ExchangeRecord> {
public:
    explicit ToldRecords(WindowRig& rig)
    {
        QObject::connect(&rig.probe().Records(), &ExchangeRecords::Ended, &context_,
                         [this](const ExchangeRecord& record) { append(record); });
    }

private:
    QObject context_;
};

TrafficLogWindow* OpenLog(WindowRig& rig)
{
    rig.window->findChild<QPushButton*>(QStringLiteral("cmdTrafficLog"))->click();
    auto* log = rig.window->findChild<TrafficLogWindow*>();
    if (log)
        log->Refresh();
    return log;
}

// Milliseconds the threads under /proc/<pid>/task spent runnable but waiting
// for a processor (the second field of schedstat): the delay a busy machine,
// not the program, put into their timing. 0 where the system does not tell.
double RunqueueWaitMs(const QString& process)
{
    std::int64_t nanos = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(process));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (file.open(QIODevice::ReadOnly))
            nanos += file.readAll().split(' ').value(1).toLongLong();
    }
    return double(nanos) / 1e6;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestE2eDiagnostics : public QObject {
    Q_OBJECT

private slots:
    // Each fault of the line: the counter it lands in, the verdict in the
    // received-frame box's tooltip, the specified texts as ever; then a good
    // exchange counts as good again.
    void faultCountedAndNamed_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("faults");
        QTest::addColumn<QString>("start"); // txtStartID of the faulted poll
        QTest::addColumn<int>("counter");   // index of the counter that takes the fault
        QTest::addColumn<QString>("verdict");

        const auto poll = Operation::Poll;
        // clang-format off
        QTest::newRow("poll silent") << poll << "silent" << "1" << 2 << "无应答";
        QTest::newRow("poll late") << poll << "late 300" << "1" << 6 << "晚到";
        QTest::newRow("poll short") << poll << "short 5" << "1" << 5 << "不完整：收到 5 字节，应为 37 字节";
        QTest::newRow("poll bad check value") << poll << "bad-crc" << "1" << 3 << "校验错";
        QTest::newRow("poll wrong station") << poll << "wrong-station" << "1" << 7 << "其他站应答：站号 3";
        QTest::newRow("poll outside the map") << poll << "" << "20" << 4 << "异常应答 02：非法数据地址";
        QTest::newRow("read silent") << Operation::Read << "silent" << "1" << 2 << "无应答";
        QTest::newRow("read short") << Operation::Read << "short 13" << "1" << 5 << "不完整：收到 13 字节，应为 19 字节";
        QTest::newRow("read bad check value") << Operation::Read << "bad-crc" << "1" << 3 << "校验错";
        QTest::newRow("write wrong station") << Operation::Write << "wrong-station" << "1" << 7 << "其他站应答：站号 3";
        QTest::newRow("write late") << Operation::Write << "late 300" << "1" << 6 << "晚到";
        // clang-format on
    }

    void faultCountedAndNamed()
    {
        QFETCH(Operation, operation);
        QFETCH(QString, faults);
        QFETCH(QString, start);
        QFETCH(int, counter);
        QFETCH(QString, verdict);

        // The instrument answers these at once unless a busy machine held it
        // back past the wait; such an attempt is made again on a fresh line.
        const bool answers = faults != "silent" && !faults.startsWith("late");
        std::unique_ptr<WindowRig> attempt;
        for (int tries = 0; tries < 5; ++tries) {
            attempt = std::make_unique<WindowRig>();
            QVERIFY(attempt->Start({"--no-drift"}));
            QCOMPARE(CounterTexts(*attempt), Expected({}));
            attempt->c().txtStartID->setText(start);
            attempt->sim.SetFaults(faults);
            if (!answers) {
                Run(attempt->c(), operation);
                break;
            }
            if (attempt->RepliedPromptly([&] { Run(attempt->c(), operation); }))
                break;
        }
        WindowRig& rig = *attempt;
        MainWindowControls& c = rig.c();

        // A write is read back at once: two exchanges, both under the fault.
        const int exchanges = operation == Operation::Write ? 2 : 1;
        std::array<int, 8> counts{exchanges, 0, 0, 0, 0, 0, 0, 0};
        counts[static_cast<std::size_t>(counter)] = exchanges;
        QCOMPARE(CounterTexts(rig), Expected(counts));
        QCOMPARE(c.txtState->toolTip(), QStringLiteral("上次应答：%1").arg(verdict));
        // The specified boxes show what arrived, as ever.
        const QList<SimEvent> events = rig.sim.Events();
        const bool answeredInTime = events.size() == 2 * exchanges && faults != "late 300";
        QCOMPARE(Text(c.txtState), answeredInTime ? ReceivedText(events[1].bytes) : QString());
        QCOMPARE(Pane(rig, "lblResponse")->text(), QStringLiteral("响应 - ms"));

        // A late reply is taken off the line by its own exchange: the next
        // exchange finds nothing to discard, and is good.
        if (faults != "silent")
            QCOMPARE(rig.sim.WaitForEvents(2 * exchanges, 5000).size(), 2 * exchanges);
        rig.sim.SetFaults(QString());
        c.txtStartID->setText("1");
        Run(c, operation);
        counts[0] = 2 * exchanges;
        counts[1] = exchanges;
        QCOMPARE(CounterTexts(rig), Expected(counts));
        QCOMPARE(c.txtState->toolTip(), QStringLiteral("上次应答：正常"));
        QVERIFY(Pane(rig, "lblResponse")->text().contains(QRegularExpression("^响应 \\d+\\.\\d ms$")));
        QCOMPARE(Pane(rig, "lblNoReply")->toolTip().contains("0 次"), true);
        // The received-frame box shows the operation's own reply, never the read-back's.
        const QList<SimEvent> after = rig.sim.Events();
        QCOMPARE(Text(c.txtState), ReceivedText(after[after.size() - 1 - 2 * (exchanges - 1)].bytes));

        // 清零 sets everything to 0 and forgets the response time.
        rig.window->findChild<QPushButton*>(QStringLiteral("cmdResetCounters"))->click();
        QCOMPARE(CounterTexts(rig), Expected({}));
        QCOMPARE(Pane(rig, "lblResponse")->text(), QStringLiteral("响应 - ms"));
        QVERIFY(rig.sim.Errors().isEmpty());
    }

    // Each exchange ends in one record, and every consumer shows its verdict:
    // the received-frame box's tooltip, the status bar's count, the traffic
    // log and the recorded line. The numbers rise by one across the kinds.
    void everyConsumerTakesTheSameRecord()
    {
        struct Step {
            Operation operation;
            const char* faults;
            const char* start;
            const char* pane;
        };
        // clang-format off
        const QList<Step> steps = {
            {Operation::Poll, "silent", "1", "lblNoReply"},
            {Operation::Poll, "", "1", "lblGood"}, // a reply after no reply
            {Operation::Poll, "short 5", "1", "lblIncomplete"},
            {Operation::Read, "", "1", "lblGood"},
            {Operation::Poll, "bad-crc", "1", "lblCheckErrors"},
            {Operation::Write, "", "1", "lblGood"},
            {Operation::Poll, "wrong-station", "1", "lblOther"},
            {Operation::Poll, "", "20", "lblExceptions"},
            {Operation::Poll, "late 300", "1", "lblLate"},
            {Operation::Poll, "", "1", "lblGood"},
        };
        // clang-format on
        WindowRig rig;
        QVERIFY(rig.Start({"--no-drift"}));
        MainWindowControls& c = rig.c();
        const ToldRecords told(rig);
        rig.window->findChild<QPushButton*>(QStringLiteral("cmdRecord"))->click();
        TrafficLogWindow* log = OpenLog(rig);
        QVERIFY(log);

        int polls = 0;
        for (const Step& step : steps) {
            const QString name = QStringLiteral("%1 %2").arg(step.pane, step.faults);
            const QString before = Pane(rig, step.pane)->text();
            rig.sim.SetFaults(QString::fromLatin1(step.faults));
            c.txtStartID->setText(QString::fromLatin1(step.start));
            const qsizetype count = told.size();
            Run(c, step.operation);
            // A write is read back at once; the read-back is the last record.
            const qsizetype exchanges = step.operation == Operation::Write ? 2 : 1;
            QTRY_COMPARE_WITH_TIMEOUT(told.size(), count + exchanges, 10000);
            const ExchangeRecord& record = told.last();
            const QString verdict = DescribeVerdict(record.verdict);
            QVERIFY2(Pane(rig, step.pane)->text() != before, qPrintable(name));
            QCOMPARE(c.txtState->toolTip(), QStringLiteral("上次应答：%1").arg(verdict));
            log->Refresh();
            const TrafficModel& rows = log->Model();
            QCOMPARE(rows.RowTexts(rows.rowCount() - 1).value(4), verdict);
            QCOMPARE(record.responseMicros.has_value(), !record.reply.isEmpty() || !record.late.isEmpty());
            if (told.size() > 1)
                QCOMPARE(record.sequence, told[told.size() - 2].sequence + 1);
            if (step.operation != Operation::Poll)
                continue;
            // The recorder writes its line within a second.
            ++polls;
            const auto recorded = [&] {
                const QDir records(QDir(rig.app.path()).filePath(QStringLiteral("records")));
                const QStringList files = records.entryList({QStringLiteral("readings-*.csv")}, QDir::Files);
                return files.isEmpty() ? QStringList() : ReadLines(records.filePath(files.first()));
            };
            QTRY_COMPARE_WITH_TIMEOUT(recorded().size(), polls + 1, 10000);
            const QStringList cells = recorded().last().split(QLatin1Char(','));
            QCOMPARE(cells.value(10), VerdictCode(record.verdict)); // the file keeps the code
            QCOMPARE(cells.value(11).isEmpty(), !record.responseMicros);
            QCOMPARE(rig.probe().Recording().Store().Size(), std::size_t(polls));
        }
        QVERIFY(rig.sim.Errors().isEmpty());
    }

    // The instrument answers 300 ms after each request, past the 200 ms
    // wait, while the console cycles every 20 ms: every reply is late, none
    // is taken as the next request's answer, and each time is one a 37-byte
    // reply can take (38.5 ms on the line at 9600 bit/s, past the 300 ms).
    void lateRepliesAreNeverTheNextAnswer()
    {
        WindowRig rig;
        QVERIFY(rig.Start({"--no-drift"}));
        MainWindowControls& c = rig.c();
        const ToldRecords told(rig);
        rig.sim.SetFaults(QStringLiteral("late 300"));
        c.txtTimerSet[0]->setText(QStringLiteral("20"));
        c.cmdOneM->click();
        QTRY_VERIFY_WITH_TIMEOUT(told.size() >= 5, 20000);
        c.cmdStopOnce->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.probe().Gate().Busy(), 10000);
        for (const ExchangeRecord& record : told) {
            QCOMPARE(int(record.verdict.kind), int(VerdictKind::Late));
            QVERIFY(record.reply.isEmpty());
            QVERIFY(record.discarded.isEmpty());
            QVERIFY(record.responseMicros);
            QVERIFY2(*record.responseMicros >= 300'000, qPrintable(QString::number(*record.responseMicros)));
        }
        QCOMPARE(Pane(rig, "lblGood")->text(), QStringLiteral("正常 0"));
    }

    // From the moment the request had left to the last reply byte, as the
    // instrument saw it: from the request's arrival to its reply written.
    void responseTimeAsTheInstrumentLogged()
    {
        WindowRig rig;
        QVERIFY(rig.Start({"--baud", "9600"}));
        MainWindowControls& c = rig.c();
        TrafficLogWindow* log = OpenLog(rig);
        QVERIFY(log);
        QList<double> differences;
        const QString console = QString::number(QCoreApplication::applicationPid());
        const QString instrument = QString::number(rig.sim.Pid());
        for (int poll = 0; poll < 7; ++poll) {
            const double waitedBefore = RunqueueWaitMs(console) + RunqueueWaitMs(instrument);
            c.comDoOnce->click();
            const QList<SimEvent> events = rig.sim.WaitForEvents(2 * (poll + 1), 5000);
            const double waited = RunqueueWaitMs(console) + RunqueueWaitMs(instrument) - waitedBefore;
            QCOMPARE(events.size(), 2 * (poll + 1));
            const double instrumentMs =
                double(events.last().micros - events[events.size() - 2].micros) / 1000.0;
            log->Refresh();
            const TrafficFrame& reply = log->Model().Frame(log->Model().rowCount() - 1);
            QVERIFY(reply.responseMicros);
            const double consoleMs = double(*reply.responseMicros) / 1000.0;
            // The wire time of 8 + 37 bytes at 9600 baud, 10 bits a byte.
            QVERIFY2(instrumentMs > 46.0, qPrintable(QString::number(instrumentMs)));
            // Time either side waited for a processor is the machine's, not
            // the console's: it is taken off, measured, never guessed.
            differences << std::max(0.0, std::abs(consoleMs - instrumentMs) - waited);
            qInfo("instrument %.2f ms, console %.2f ms, waiting for a processor %.2f ms", instrumentMs,
                  consoleMs, waited);
            QCOMPARE(Pane(rig, "lblResponse")->text(),
                     QStringLiteral("响应 %1 ms").arg(consoleMs, 0, 'f', 1));
        }
        qInfo("console minus instrument less the waits, |ms| of 7 polls: median %.2f, max %.2f", Median(differences),
              *std::max_element(differences.begin(), differences.end()));
        // The median: one poll delayed by a busy machine does not decide it.
        QVERIFY2(Median(differences) <= 2.0, qPrintable(QString::number(Median(differences))));
    }

    // 20 polls and a parameter write with its read-back: 44 rows, in order, the
    // frames the instrument logged.
    void savedLogHoldsTheInstrumentsFrames()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        MainWindowControls& c = rig.c();
        for (int poll = 0; poll < 20; ++poll)
            c.comDoOnce->click();
        Run(c, Operation::Write);
        QVERIFY(rig.boxes.shown.isEmpty());
        const QList<SimEvent> events = rig.sim.WaitForEvents(44, 5000);
        QCOMPARE(events.size(), 44);

        TrafficLogWindow* log = OpenLog(rig);
        QVERIFY(log);
        QCOMPARE(log->windowTitle(), QStringLiteral("通信记录"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("通信记录.csv"));
        QVERIFY(log->SaveCsv(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.takeFirst(), QStringLiteral("time,direction,length,bytes,verdict,response_ms"));
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.size(), 44);
        QString previousTime;
        for (int i = 0; i < 44; ++i) {
            const QStringList fields = lines[i].split(QLatin1Char(','));
            QCOMPARE(fields.size(), 6);
            const SimEvent& event = events[i];
            const bool sent = event.kind == SimEvent::Kind::Rx;
            QCOMPARE(fields[1], sent ? QStringLiteral("发") : QStringLiteral("收"));
            QCOMPARE(fields[2].toInt(), int(event.bytes.size()));
            QCOMPARE(fields[3], ReceivedText(event.bytes));
            QCOMPARE(fields[4], sent ? QString() : QStringLiteral("正常"));
            QCOMPARE(fields[5].isEmpty(), sent);
            QVERIFY(fields[0] >= previousTime);
            previousTime = fields[0];
        }
        QCOMPARE(events[40].bytes.at(1), char(16));
        QCOMPARE(Pane(rig, "lblRequests")->text(), QStringLiteral("请求 22"));
        QCOMPARE(Pane(rig, "lblGood")->text(), QStringLiteral("正常 22"));
    }

    // The bar lies below the client area; the window grows by its height only.
    void statusBarBelowTheClientArea()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        MainWindowControls& c = rig.c();
        auto* bar = rig.window->findChild<StatusBar*>();
        QVERIFY(bar);
        QCOMPARE(rig.window->size(), QSize(840, 502 + StatusBar::BarHeight));
        QCOMPARE(rig.window->minimumSize(), rig.window->maximumSize());
        QCOMPARE(bar->geometry(), QRect(0, 502, 840, StatusBar::BarHeight));
        QCOMPARE(c.SSTab1->geometry(), QRect(0, 8, 839, 409));
        QCOMPARE(c.Frame1->geometry(), QRect(0, 424, 841, 73));
        QVERIFY(bar->isVisible());
        QCOMPARE(Pane(rig, "lblDevice")->toolTip(), rig.sim.DevicePath());
        QCOMPARE(bar->LogButton()->text(), QStringLiteral("通信记录"));
        QCOMPARE(bar->ResetButton()->text(), QStringLiteral("清零"));
    }
};

QTEST_MAIN(TestE2eDiagnostics)
#include "test_e2e_diagnostics.moc"
