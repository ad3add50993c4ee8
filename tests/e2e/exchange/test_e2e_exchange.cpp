/*
 * Runs single request/reply exchanges through the real serial port object against a simulated
 * instrument process, then compares what the exchange reports with what the instrument logged. A
 * test first connects, which starts the instrument, maps it to a port number in a temporary folder
 * and opens the port; it then runs an exchange with a recording view that keeps the frame texts,
 * lamp and counter. The instrument's event list is the independent witness for bytes and times.
 * Cleanup drops the port, the process and the folder after each test or data row, while the delay
 * and the exchange records last as long as the test object.
 */
#include "CpuTime.h"
#include "FrameTexts.h"
#include "RecordingExchangeView.h"
#include "RecordingMessageBoxes.h"
#include "SimProcess.h"
#include "WireBytes.h"
#include "exchange/Exchange.h"
#include "exchange/ExchangeRecords.h"
#include "exchange/TickDelay.h"
#include "portpanel/PortOperations.h"
#include "shared/Module1.h"
#include "transport/QtSerialComponent.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Asks station 2, function 3, for 0x0010 = 16 registers from address 0; the last two bytes are the
// check value.
const QByteArray poll = Hex("02 03 00 00 00 10 44 35");
// 3 header bytes, 16 registers of 2 bytes and 2 check bytes: 3 + 32 + 2 = 37.
constexpr int pollReplyLength = 37;
// The tick count is whole milliseconds, so two waits of 100 can take a little
// under 200 ms of a finer clock.
constexpr qint64 twoWaitsNs = 198'000'000;

// The frame boxes and lamp, and the poll's counter as the acquisition moves it:
// in the step after the waits.
struct PollView : RecordingExchangeView {
    int counter = 0;
    // The returned step holds a pointer to this view, so the view must stay alive and in place
    // until the exchange has ended.
    ExchangeSteps Steps()
    {
        ExchangeSteps steps;
        steps.afterWait = [this] { ++counter; };
        return steps;
    }
};

} // namespace

// The console's own serial code, from ports.set to the bytes on the line,
// against the virtual instrument.
class TestE2eExchange : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SimProcess> sim_;
    std::unique_ptr<QTemporaryDir> app_;
    std::unique_ptr<QtSerialComponent> port_;
    MonotonicTickCounter ticks_;
    // Reads ticks_ through this at each call, so every exchange in the class waits on the same
    // tick source.
    Delay delay_ = [this](std::int32_t ms) { return TickDelay(ms, ticks_); };
    // Not reset between tests, so sequence numbers carry on across them; compare them only
    // relative to one another.
    ExchangeRecords records_;

    // The instrument on COM9 of a fresh application folder, opened the way
    // the main window's start-up does it.
    bool Connect(const QStringList& simArgs = {})
    {
        sim_ = std::make_unique<SimProcess>();
        QString error;
        if (!sim_->Start(simArgs, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        app_ = std::make_unique<QTemporaryDir>();
        // The mapping has to name the device path of the instrument just started, so this comes
        // after Start and before the port object is built on the folder.
        WritePortsSet(app_->path(), 9, sim_->DevicePath());
        port_ = std::make_unique<QtSerialComponent>(app_->path());
        PortSettings inForce;
        inForce.PortNumber = 9;
        inForce.BaudRate = 9600;
        if (!ConfigurePort(*port_, inForce).ok())
            return false;
        RecordingMessageBoxes boxes;
        // Opening counts as a success only if the call returns true, no message box was raised on
        // the way and the port itself reports open.
        return ReopenPort(*port_, boxes, 8) && boxes.shown.isEmpty() && port_->PortOpen();
    }

    ExchangeOutcome Poll(PollView& view)
    {
        return RunExchange(ProfileFor(ExchangeKind::MeasurementPoll), poll, pollReplyLength, *port_, view,
                           delay_, records_, view.Steps());
    }

private slots:
    // QtTest calls this after every test function and every data row, failed ones included, so
    // members may still be null here; reset() accepts that. The port goes first, while the device
    // behind it still exists.
    void cleanup()
    {
        port_.reset();
        sim_.reset();
        app_.reset();
    }

    void opensTheInstrumentThroughPortsSet()
    {
        QVERIFY(Connect());
        QCOMPARE(port_->DeviceName(), sim_->DevicePath());
        QCOMPARE(port_->Settings(), QStringLiteral("9600,N,8,1"));
    }

    void exchangesTakeTheWholeReply_data()
    {
        // Enums travel as int and are cast back in the test. replyLength is what the exchange is
        // told to expect, expectedLength what really arrives; the two differ in the last two rows.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("replyLength");
        QTest::addColumn<int>("expectedLength");
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("lamp");
        QTest::addColumn<bool>("shown");
        // clang-format off
        QTest::newRow("measurement poll") << int(ExchangeKind::MeasurementPoll) << poll << 37 << 37 << 1 << int(Lamp::Connected) << true;
        QTest::newRow("measurement poll, function 4") << int(ExchangeKind::MeasurementPoll) << Hex("02 04 00 00 00 10 F1 F5") << 37 << 37 << 1 << int(Lamp::Connected) << true;
        // Seven registers: 3 + 14 + 2 = 19 bytes.
        QTest::newRow("parameter read, channel 2") << int(ExchangeKind::ParameterRead) << Hex("02 03 00 3F 00 07 34 37") << 19 << 19 << 0 << int(Lamp::Yellow) << true;
        // The exchange is told to expect 0 bytes, yet the 8-byte acknowledgement must still be
        // collected in the outcome, without appearing in the received-frame box.
        QTest::newRow("parameter write, channel 0") << int(ExchangeKind::ParameterWrite) << Hex("02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B") << 0 << 8 << 0 << int(Lamp::Yellow) << false;
        // One register would make a reply of 3 + 2 + 2 = 7 bytes, but the instrument refuses the
        // address with a 5-byte exception; the shorter frame must be taken whole.
        QTest::newRow("exception reply") << int(ExchangeKind::MeasurementPoll) << Hex("02 03 00 10 00 01 85 FC") << 7 << 5 << 1 << int(Lamp::Connected) << true;
        // clang-format on
    }
    void exchangesTakeTheWholeReply()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, request);
        QFETCH(int, replyLength);
        QFETCH(int, expectedLength);
        QFETCH(int, counter);
        QFETCH(int, lamp);
        QFETCH(bool, shown);
        QVERIFY(Connect());
        PollView view;
        // Taken from the same helper class as the event stamps, so it can be compared with them;
        // the elapsed time is measured separately on a finer clock.
        const std::int64_t start = SimProcess::NowMicros();
        QElapsedTimer clock;
        clock.start();
        const bool isPoll = ExchangeKind(kind) == ExchangeKind::MeasurementPoll;
        // Only a poll gets the step that moves the counter, which is why the read and write rows
        // expect 0.
        const ExchangeOutcome outcome =
            RunExchange(ProfileFor(ExchangeKind(kind)), request, replyLength, *port_, view, delay_, records_,
                        isPoll ? view.Steps() : ExchangeSteps{});
        const qint64 elapsed = clock.nsecsElapsed();
        const std::int64_t end = SimProcess::NowMicros();

        QVERIFY(outcome.portOpen);
        QVERIFY(outcome.sent);
        QCOMPARE(outcome.failures, QStringList());
        QVERIFY2(elapsed >= twoWaitsNs, qPrintable(QString::number(elapsed)));
        const QList<SimEvent> events = sim_->Events();
        QCOMPARE(events.size(), 2);
        // Rx and Tx are seen from the instrument: Rx is the console's request, Tx the instrument's
        // reply.
        QCOMPARE(events[0].kind, SimEvent::Kind::Rx);
        QCOMPARE(events[0].bytes.toHex(' '), request.toHex(' '));
        QVERIFY(events[0].micros >= start);
        QCOMPARE(events[1].kind, SimEvent::Kind::Tx);
        // The reply had arrived well before the exchange took it, at its end.
        QVERIFY(events[1].micros < end);
        QCOMPARE(outcome.reply.toHex(' '), events[1].bytes.toHex(' '));
        QCOMPARE(outcome.reply.size(), expectedLength);
        QCOMPARE(outcome.receivedText, ReceivedText(outcome.reply));
        QCOMPARE(view.command, SentText(request));
        QCOMPARE(view.state, shown ? ReceivedText(outcome.reply) : QString());
        QCOMPARE(view.counter, counter);
        QCOMPARE(int(*view.lamp), lamp);
    }

    void repliesAreTakenAsTheyCome_data()
    {
        QTest::addColumn<QString>("faults");
        QTest::addColumn<int>("length");
        QTest::newRow("silent") << "silent" << 0;
        QTest::newRow("short") << "short 5" << 5;
        QTest::newRow("bad check value") << "bad-crc" << 37;
        QTest::newRow("wrong station") << "wrong-station" << 37;
    }
    void repliesAreTakenAsTheyCome()
    {
        QFETCH(QString, faults);
        QFETCH(int, length);
        QVERIFY(Connect());
        sim_->SetFaults(faults);
        PollView view;
        const ExchangeOutcome outcome = Poll(view);
        QVERIFY(outcome.sent);
        QCOMPARE(outcome.reply.size(), length);
        const QList<SimEvent> events = sim_->Events();
        QVERIFY(!events.isEmpty());
        QCOMPARE(events[0].bytes, poll);
        // The silent row has no second event to compare with.
        if (length > 0)
            QCOMPARE(outcome.reply, events.value(1).bytes);
        // A silent instrument still moves the counter and leaves the green lamp.
        QCOMPARE(view.counter, 1);
        QCOMPARE(*view.lamp, Lamp::Connected);
        QCOMPARE(view.command, QStringLiteral("02 03 00 00 00 10 44 35 "));
        QCOMPARE(view.state, ReceivedText(outcome.reply));
    }

    // A reply past the wait: the frame boxes show none, the exchange
    // listens on, takes it off the line as late, and the next request gets
    // its own answer.
    void lateReplyIsLateAndNeverTheNextAnswer()
    {
        QVERIFY(Connect());
        sim_->SetFaults("late 300");
        PollView first;
        const ExchangeOutcome late = Poll(first);
        const std::int64_t firstEnd = SimProcess::NowMicros();
        QVERIFY(late.sent);
        // The late bytes must not pass as the reply; they are kept apart in the record's late
        // field, checked below.
        QCOMPARE(late.reply, QByteArray());
        QCOMPARE(first.state, QString());
        QCOMPARE(first.counter, 1);
        QVERIFY(late.record);
        QCOMPARE(int(late.record->verdict.kind), int(VerdictKind::Late));

        // The late reply reached the line before the exchange was over.
        QList<SimEvent> events = sim_->Events();
        QCOMPARE(events.size(), 2);
        QVERIFY(events[1].micros < firstEnd);
        QCOMPARE(late.record->late, events[1].bytes);
        // No sooner than the instrument held it back: 300 ms from the request's arrival.
        QVERIFY2(*late.record->responseMicros >= 300'000, qPrintable(QString::number(*late.record->responseMicros)));

        sim_->SetFaults("");
        PollView second;
        const ExchangeOutcome own = Poll(second);
        events = sim_->Events();
        // The event list accumulates: 0 and 1 belong to the late exchange, 2 and 3 to this one.
        QCOMPARE(events.size(), 4);
        QCOMPARE(events[2].bytes, poll);
        QCOMPARE(own.reply.toHex(' '), events[3].bytes.toHex(' '));
        QCOMPARE(second.state, ReceivedText(events[3].bytes));
        // Nothing was left on the line for this exchange to throw away, because the previous one
        // had already taken its late reply.
        QVERIFY(own.record->discarded.isEmpty());
        QCOMPARE(int(own.record->verdict.kind), int(VerdictKind::Good));
        QCOMPARE(own.record->sequence, late.record->sequence + 1);
    }

    void vanishingDeviceEndsTheExchange()
    {
        QVERIFY(Connect());
        // Never answers before it is gone.
        sim_->SetFaults("late 5000");
        PollView view;
        // Armed before Poll, which does not return until the exchange is over. It can fire at 50
        // ms only because the exchange keeps the event loop running while it waits.
        QTimer::singleShot(50, [this] { sim_->Kill(); });
        const double cpuBefore = ProcessCpuMilliseconds();
        QElapsedTimer clock;
        clock.start();
        const ExchangeOutcome outcome = Poll(view);
        const qint64 elapsed = clock.nsecsElapsed();
        const double cpu = ProcessCpuMilliseconds() - cpuBefore;
        QVERIFY(!sim_->Running());
        QVERIFY(outcome.sent);
        QCOMPARE(outcome.reply, QByteArray());
        QCOMPARE(view.state, QString());
        // Losing the device early does not shorten the exchange: both waits still run out.
        QVERIFY(elapsed >= twoWaitsNs);
        // The vanished device does not keep the event loop busy during the rest of the wait.
        QVERIFY2(cpu < 100.0, qPrintable(QStringLiteral("%1 ms of CPU").arg(cpu)));
        QVERIFY(!port_->PortOpen());

        PollView next;
        // A start value other than 0 tells an untouched counter from one that was reset (0) or
        // moved (8).
        next.counter = 7;
        const ExchangeOutcome closed = Poll(next);
        QVERIFY(!closed.portOpen);
        QVERIFY(!closed.sent);
        // With the port closed the lamp is the only thing the exchange changes in the view;
        // counter and both frame texts stay as they were.
        QCOMPARE(*next.lamp, Lamp::NotConnected);
        QCOMPARE(next.counter, 7);
        QCOMPARE(next.command, QString());
        QCOMPARE(next.state, QString());
    }
};

// No widgets are created here, so a core application without a display is enough; it still
// supplies the event loop that timers need.
QTEST_GUILESS_MAIN(TestE2eExchange)
#include "test_e2e_exchange.moc"
