/*
 * Runs single exchanges against a fake serial port and a recording view and checks their steps,
 * results and records without hardware. Port, view and waits write into one shared log, so the
 * order of steps can be compared across them as a list of texts. Replies are fed in from onOutput,
 * from the delay or from the await function, which fixes when they arrive relative to the request
 * and the waits. An exchange returns an outcome; if its request went out and no wait was cut
 * short, it also ends in one record, told through ExchangeRecords.
 */
#include "FakeSerialComponent.h"
#include "PollFrames.h"
#include "RecordingExchangeView.h"
#include "codec/HexText.h"
#include "exchange/Exchange.h"
#include "exchange/ExchangeRecords.h"
#include "codec/LineTiming.h"
#include "shared/MonotonicClock.h"

#include <QtTest>

#include <chrono>
#include <thread>

namespace {

// A parameter read of channel 0: function 3, 7 registers from 49.
const QByteArray ReadRequest = QByteArray::fromHex("02030031000755F4");
// Seven header bytes ending in the byte count 0E, then 14 bytes for 10000, 100, 2000, 5000, 0, 100
// and 4, then two check bytes: 23 in all.
const QByteArray WriteRequest = QByteArray::fromHex("021000310007"
                                                    "0E"
                                                    "2710006407D013880000006400"
                                                    "04BF3B");
// Four bytes are too few for a complete answer, so an exchange that takes them listens once more.
// That extra turn is the Wait=200 and Input? at the end of the timelines.
const QByteArray Reply = QByteArray::fromHex("0203000C");
// Holds the surroundings of an exchange and what came out of it. The lambdas keep a pointer to the
// Rig, and the view one to the port's log, so a Rig has to stay where it was built. Tests replace
// delay or port.onOutput before they call Run. They may call Run more than once, and the log, told
// and interpreted then go on growing.
struct Rig {
    FakeSerialComponent port;
    RecordingExchangeView view;
    ExchangeRecords records;
    QList<ExchangeRecord> told;
    Delay delay;
    QList<QByteArray> interpreted;
    int afterWaits = 0;

    Rig()
    {
        port.open = true;
        port.port = 4;
        port.settings = QStringLiteral("9600,N,8,1");
        view.trace = &port.log;
        // This delay returns at once, so the waits cost no real time. True means that the wait ran
        // to its end, false that it was cut short.
        delay = [this](std::int32_t ms) {
            port.log.append(QStringLiteral("Wait=%1").arg(ms));
            return true;
        };
        // A connection to a plain lambda is direct, so it runs inside the exchange and told is
        // complete when Run returns.
        QObject::connect(&records, &ExchangeRecords::Ended, [this](const ExchangeRecord& r) { told.append(r); });
    }

    ExchangeOutcome Run(ExchangeKind kind, const QByteArray& request, int replyLength)
    {
        ExchangeSteps steps;
        steps.afterWait = [this] {
            ++afterWaits;
            port.log.append(QStringLiteral("AfterWait"));
        };
        steps.interpret = [this](const QByteArray& reply) {
            interpreted.append(reply);
            return QList<std::uint16_t>{};
        };
        return RunExchange(ProfileFor(kind), request, replyLength, port, view, delay, records, steps);
    }
};

// What each exchange does, in order, when the instrument answers at once.
const char* const PollTimeline =
    "txtState=|txtCommand=|Lamp=Yellow|InputLen=0|InBufferCount=0|InputMode=1|RThreshold=37|"
    "Output=02 03 00 00 00 10 44 35|txtCommand=02 03 00 00 00 10 44 35 |Wait=100|Lamp=Connected|"
    "Wait=100|AfterWait|InBufferCount?|Input?|txtState= 02 03 00 0C|Wait=200|Input?";
// A read waits once for 200 ms, where the poll waits twice for 100 ms and turns the lamp to
// connected in between. Its threshold is the length of a full answer: 3 bytes in front, 14 of data
// and 2 check bytes, 19 together.
const char* const ReadTimeline =
    "txtState=|txtCommand=|Lamp=Yellow|InputLen=0|InBufferCount=0|InputMode=1|RThreshold=19|"
    "Output=02 03 00 31 00 07 55 F4|txtCommand=02 03 00 31 00 07 55 F4 |Wait=200|"
    "AfterWait|InBufferCount?|Input?|txtState= 02 03 00 0C|Wait=200|Input?";
// A write sets no RThreshold and does not show the reply in txtState, though it takes the reply
// with Input all the same.
const char* const WriteTimeline =
    "txtState=|txtCommand=|Lamp=Yellow|InputLen=0|InBufferCount=0|InputMode=1|"
    "Output=02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B|"
    "txtCommand=02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B |"
    "Wait=200|AfterWait|InBufferCount?|Input?|Wait=200|Input?";

// Splits at the bar and keeps blanks, which matter here: a sent frame ends in a space and a
// received one begins with one.
QStringList Lines(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

} // namespace

// QTest columns store their values by meta type, so both types are declared before the first
// addColumn uses them.
Q_DECLARE_METATYPE(ExchangeKind)
Q_DECLARE_METATYPE(std::optional<Lamp>)

class TestExchange : public QObject {
    Q_OBJECT

private slots:
    void stepsInOrder_data();
    void stepsInOrder();
    void refusedStep_data();
    void refusedStep();
    void closedPort_data();
    void closedPort();
    void silentInstrument();
    void replyDuringFirstWaitTakenAfterSecond();
    void lateReplyDiscardedByNextExchange();
    void refusedInputLeavesReplyEmpty();
    void portClosedDuringWait();
    void toldOfEveryRequestThatWentOut_data();
    void toldOfEveryRequestThatWentOut();
    void lateReplyIsLateAndNeverTheNextAnswer_data();
    void lateReplyIsLateAndNeverTheNextAnswer();
    void listensUntilTheLineIsQuiet();
    void cutShortByQuittingTellsNothing_data();
    void cutShortByQuittingTellsNothing();
    void recordOfEachKind();
    void linePacedPollGoesOnAtTheLastByte_data();
    void linePacedPollGoesOnAtTheLastByte();
    void linePacedPollWithoutReplyEndsAtTheReplyWait();
    void stampedAtTheLastByte();
};

void TestExchange::stepsInOrder_data()
{
    QTest::addColumn<ExchangeKind>("kind");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("replyLength");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("stateText");

    // clang-format off
    QTest::newRow("measurement poll") << ExchangeKind::MeasurementPoll << poll << 37 << Lines(PollTimeline) << QStringLiteral(" 02 03 00 0C");
    QTest::newRow("parameter read") << ExchangeKind::ParameterRead << ReadRequest << 19 << Lines(ReadTimeline) << QStringLiteral(" 02 03 00 0C");
    QTest::newRow("parameter write") << ExchangeKind::ParameterWrite << WriteRequest << 0 << Lines(WriteTimeline) << QString();
    // clang-format on
}

void TestExchange::stepsInOrder()
{
    QFETCH(ExchangeKind, kind);
    QFETCH(QByteArray, request);
    QFETCH(int, replyLength);
    QFETCH(QStringList, expected);
    QFETCH(QString, stateText);

    Rig rig;
    // A value that neither the poll (37) nor the read (19) sets: it must still be there after a
    // write, which shows that the write leaves RThreshold alone.
    rig.port.rThreshold = 1;
    // The reply arrives while Output is being set, after the InBufferCount=0 step, so the discard
    // at the start cannot take it away.
    rig.port.onOutput = [&rig](const QByteArray&) { rig.port.Arrive(Reply); };
    const ExchangeOutcome outcome = rig.Run(kind, request, replyLength);

    QCOMPARE(rig.port.log, expected);
    QCOMPARE(rig.port.written, QList<QByteArray>{request});
    QVERIFY(outcome.portOpen);
    QVERIFY(outcome.sent);
    QVERIFY(outcome.failures.isEmpty());
    QCOMPARE(outcome.reply, Reply);
    QCOMPARE(outcome.receivedText, QStringLiteral(" 02 03 00 0C"));
    QCOMPARE(rig.view.state, stateText);
    // txtState: emptied at the start, then at most the reply's text, once.
    QCOMPARE(rig.view.stateTexts,
             (stateText.isEmpty() ? QStringList{QString()} : QStringList{QString(), stateText}));
    QCOMPARE(rig.afterWaits, 1);
    QCOMPARE(rig.view.lamp, kind == ExchangeKind::MeasurementPoll ? Lamp::Connected : Lamp::Yellow);
    if (kind == ExchangeKind::ParameterWrite)
        QCOMPARE(rig.port.rThreshold, 1); // keeps what an earlier exchange left
    QCOMPARE(rig.interpreted, QList<QByteArray>{Reply});
}

void TestExchange::refusedStep_data()
{
    QTest::addColumn<ExchangeKind>("kind");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<bool>("passOver"); // the exchange goes on after the refused step

    const QStringList pollSteps{"InputLen", "InBufferCount", "InputMode", "RThreshold", "Output", "Input"};
    for (const QString& name : pollSteps) {
        QTest::addRow("poll %s", qPrintable(name)) << ExchangeKind::MeasurementPoll << name << true;
        QTest::addRow("read %s", qPrintable(name)) << ExchangeKind::ParameterRead << name << true;
    }
    // RThreshold is absent from this list because a write does not set it.
    for (const char* name : {"InputLen", "InBufferCount", "InputMode", "Output", "Input"})
        QTest::addRow("write %s", name) << ExchangeKind::ParameterWrite << QString::fromLatin1(name) << false;
}

// A refused property is passed over by the poll and the read, so every later
// step still runs; the write has no guard and ends on it.
void TestExchange::refusedStep()
{
    QFETCH(ExchangeKind, kind);
    QFETCH(QString, refused);
    QFETCH(bool, passOver);

    const QByteArray request = kind == ExchangeKind::ParameterWrite ? WriteRequest : poll;
    // This run without a refusal and without a reply gives the full list of steps, from which the
    // expected list is then cut or patched.
    Rig complete;
    complete.Run(kind, request, 37);
    const QStringList full = complete.port.log;

    Rig rig;
    rig.port.refuse.insert(refused);
    rig.port.onOutput = [&rig](const QByteArray&) { rig.port.Arrive(Reply); };
    const ExchangeOutcome outcome = rig.Run(kind, request, 37);

    QVERIFY(!outcome.failures.isEmpty());
    QVERIFY2(outcome.failures.first().startsWith(refused + QLatin1Char(':')),
             qPrintable(outcome.failures.first()));
    // For a write, Input is the one refused step that comes after Output. InBufferCount is refused
    // at its first use, the discard, before anything is sent.
    const bool refusedAfterOutput = refused == QLatin1String("Input");
    QCOMPARE(outcome.sent, refused != QLatin1String("Output") && (passOver || refusedAfterOutput));
    const bool replyTaken = refused != QLatin1String("Output") && refused != QLatin1String("Input");

    if (passOver) {
        // A reply of 4 bytes is short and listened for once more; without a
        // request out or a reply taken there is nothing to listen for.
        QStringList expected = full;
        // The same empty text is also the first entry of the log, so the search runs from the end
        // to reach the place where the reply is shown.
        const qsizetype shown = expected.lastIndexOf(QStringLiteral("txtState="));
        if (replyTaken)
            expected[shown] = QStringLiteral("txtState= 02 03 00 0C");
        else
            expected = expected.mid(0, shown + 1);
        QCOMPARE(rig.port.log, expected);
        QCOMPARE(outcome.reply, replyTaken ? Reply : QByteArray());
        QCOMPARE(rig.interpreted.size(), 1);
        return;
    }
    // Finds the first use of the refused property, set with = or queried with ?. The sign keeps
    // the names apart: Input must not match InputLen=0. For Output the index is 6, so the log has
    // to end after seven entries, the last being the refused attempt itself.
    const qsizetype stop = [&] {
        for (qsizetype i = 0; i < full.size(); ++i) {
            if (full[i].startsWith(refused + QLatin1Char('=')) || full[i] == refused + QLatin1Char('?'))
                return i;
        }
        return full.size();
    }();
    QCOMPARE(rig.port.log, full.mid(0, stop + 1));
    QCOMPARE(outcome.failures.size(), 1);
    QVERIFY(outcome.reply.isEmpty());
    QVERIFY(outcome.receivedText.isEmpty());
    QVERIFY(rig.interpreted.isEmpty());
}

void TestExchange::closedPort_data()
{
    QTest::addColumn<ExchangeKind>("kind");
    QTest::addColumn<std::optional<Lamp>>("lamp");
    QTest::newRow("poll") << ExchangeKind::MeasurementPoll << std::optional<Lamp>(Lamp::NotConnected);
    // An empty optional stands for a lamp that is not touched.
    QTest::newRow("read") << ExchangeKind::ParameterRead << std::optional<Lamp>();
    QTest::newRow("write") << ExchangeKind::ParameterWrite << std::optional<Lamp>();
}

void TestExchange::closedPort()
{
    QFETCH(ExchangeKind, kind);
    QFETCH(std::optional<Lamp>, lamp);

    Rig rig;
    rig.port.open = false;
    // Texts left by an earlier exchange, so that boxes emptied by this one can be told from boxes
    // that were empty before.
    rig.view.command = QStringLiteral("old request");
    rig.view.state = QStringLiteral("old reply");
    const ExchangeOutcome outcome = rig.Run(kind, poll, 37);

    QCOMPARE(rig.port.log, Lines("txtState=|txtCommand=") +
                               (lamp ? QStringList{QStringLiteral("Lamp=NotConnected")} : QStringList{}));
    QCOMPARE(rig.view.lamp, lamp);
    QVERIFY(rig.view.command.isEmpty());
    QVERIFY(rig.view.state.isEmpty());
    QCOMPARE(rig.afterWaits, 0);
    QVERIFY(rig.port.written.isEmpty());
    QVERIFY(!outcome.portOpen);
    QVERIFY(!outcome.sent);
    QVERIFY(outcome.receivedText.isEmpty());
    QVERIFY(rig.interpreted.isEmpty());
}

void TestExchange::silentInstrument()
{
    Rig rig;
    const ExchangeOutcome outcome = rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    QCOMPARE(rig.view.command, QStringLiteral("02 03 00 00 00 10 44 35 "));
    QVERIFY(rig.view.state.isEmpty());
    // Connected is set after the first wait whether or not a reply came, so this lamp is no sign
    // of an answer.
    QCOMPARE(rig.view.lamp, Lamp::Connected);
    QCOMPARE(rig.afterWaits, 1);
    QVERIFY(outcome.sent);
    QVERIFY(outcome.reply.isEmpty());
    QCOMPARE(rig.interpreted, QList<QByteArray>{QByteArray()}); // the decoder gets the empty reply
}

void TestExchange::replyDuringFirstWaitTakenAfterSecond()
{
    Rig rig;
    int waits = 0;
    rig.delay = [&](std::int32_t ms) {
        rig.port.log.append(QStringLiteral("Wait=%1").arg(ms));
        if (++waits == 1)
            rig.port.Arrive(Reply);
        return true;
    };
    const ExchangeOutcome outcome = rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    QCOMPARE(outcome.reply, Reply);
    // Cuts off the steps before the first wait. What is left shows that bytes present after the
    // first wait are not taken until the second is over.
    const QStringList tail = rig.port.log.mid(rig.port.log.indexOf(QStringLiteral("Wait=100")));
    QCOMPARE(tail, Lines("Wait=100|Lamp=Connected|Wait=100|AfterWait|InBufferCount?|Input?|txtState= 02 03 00 0C|"
                         "Wait=200|Input?"));
}

void TestExchange::lateReplyDiscardedByNextExchange()
{
    Rig rig;
    const ExchangeOutcome first = rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    QVERIFY(first.reply.isEmpty());
    rig.port.Arrive(Reply); // after the exchange had listened for it too
    const QByteArray second = QByteArray::fromHex("02030002");
    // Without the discard the next reply would be the old four bytes followed by these.
    rig.port.onOutput = [&](const QByteArray&) { rig.port.Arrive(second); };
    const ExchangeOutcome next = rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    QCOMPARE(next.reply, second);
    QCOMPARE(rig.view.state, QStringLiteral(" 02 03 00 02"));
}

// A reply that comes whole only after the wait: the boxes show what the wait
// took, the record says late, and its bytes are taken off the line before the
// next request goes out, which gets its own answer.
void TestExchange::lateReplyIsLateAndNeverTheNextAnswer_data()
{
    QTest::addColumn<QByteArray>("inTime");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("verdict");
    QTest::newRow("nothing in time, whole after") << QByteArray() << pollReply << int(VerdictKind::Late);
    // The verdict rests on the bytes in time and the late ones put together: 9 and the remaining
    // 28 make the full 37 and count as late, while 9 and 3 make 12 and stay short.
    QTest::newRow("a part in time, the rest after") << pollReply.left(9) << pollReply.mid(9) << int(VerdictKind::Late);
    QTest::newRow("nothing at all") << QByteArray() << QByteArray() << int(VerdictKind::NoReply);
    QTest::newRow("still short after") << pollReply.left(9) << pollReply.mid(9, 3) << int(VerdictKind::Short);
    QTest::newRow("bad check value after") << QByteArray() << badCheck << int(VerdictKind::BadCheckValue);
}

void TestExchange::lateReplyIsLateAndNeverTheNextAnswer()
{
    QFETCH(QByteArray, inTime);
    QFETCH(QByteArray, after);
    QFETCH(int, verdict);
    Rig rig;
    int waits = 0;
    rig.delay = [&](std::int32_t ms) {
        rig.port.log.append(QStringLiteral("Wait=%1").arg(ms));
        ++waits;
        // Waits 1 and 2 belong to the poll itself. Wait 3 is the extra one, so bytes arriving
        // there are too late for the boxes and go into the record's late field.
        if (waits == 1)
            rig.port.Arrive(inTime);
        if (waits == 3)
            rig.port.Arrive(after);
        return true;
    };
    const ExchangeOutcome first = rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    QCOMPARE(first.reply, inTime);
    QCOMPARE(rig.view.state, ShowHex(inTime));
    QCOMPARE(rig.told.size(), 1);
    QCOMPARE(int(rig.told[0].verdict.kind), verdict);
    QCOMPARE(rig.told[0].reply, inTime);
    QCOMPARE(rig.told[0].late, after);
    QCOMPARE(rig.port.received, QByteArray());

    rig.delay = [&](std::int32_t) { return true; };
    rig.port.onOutput = [&](const QByteArray&) { rig.port.Arrive(pollReply); };
    rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    QCOMPARE(rig.told.size(), 2);
    QCOMPARE(int(rig.told[1].verdict.kind), int(VerdictKind::Good));
    QCOMPARE(rig.told[1].reply, pollReply);
    QVERIFY(rig.told[1].late.isEmpty());
}

// After the extra wait the exchange listens on while bytes keep coming closer
// together than the frame gap (4.0 ms at 9600 bit/s), and no longer.
void TestExchange::listensUntilTheLineIsQuiet()
{
    // No bytes arrive in this test; it moves lastByte alone, since listening on depends on how
    // long ago the last byte came.
    Rig rig;
    QList<int> waits;
    rig.delay = [&](std::int32_t ms) {
        waits.append(ms);
        const std::int64_t now = MonotonicMicros();
        // A byte 1 ms old at the end of the extra wait is inside the 4.0 ms gap, so a turn of 5 ms
        // follows; one 0.1 ms old adds another turn, and one 50 ms old ends the listening. That
        // gives 200, 200, 5, 5.
        if (waits.size() == 2)
            rig.port.moments.lastByte = now - 1000; // still coming
        if (waits.size() == 3)
            rig.port.moments.lastByte = now - 100; // still coming
        if (waits.size() == 4)
            rig.port.moments.lastByte = now - 50'000; // quiet since
        return true;
    };
    rig.Run(ExchangeKind::ParameterRead, ReadRequest, 19);
    QCOMPARE(waits, (QList<int>{200, 200, 5, 5}));

    // A line that never falls quiet is listened to for one more wait at most.
    Rig babbling;
    int turns = 0;
    babbling.delay = [&](std::int32_t) {
        ++turns;
        babbling.port.moments.lastByte = MonotonicMicros();
        return true;
    };
    babbling.Run(ExchangeKind::ParameterRead, ReadRequest, 19);
    // The 2 are the reply wait and the extra wait; 40 turns of 5 ms make up the 200 ms that the
    // further listening may last.
    QCOMPARE(turns, 2 + 40);
}

// Quitting cuts the wait short: the instrument may well have been answering,
// so the exchange gives no verdict at all rather than a false no-reply.
void TestExchange::cutShortByQuittingTellsNothing_data()
{
    QTest::addColumn<int>("cutAt"); // the wait that ends early, counted from 1
    QTest::newRow("first wait") << 1;
    QTest::newRow("second wait") << 2;
    QTest::newRow("listening for a late reply") << 3;
}

void TestExchange::cutShortByQuittingTellsNothing()
{
    QFETCH(int, cutAt);
    Rig rig;
    int waits = 0;
    // Just the wait numbered cutAt returns false. With 3, both waits of the poll run to their end
    // and the cut falls into the listening afterwards.
    rig.delay = [&](std::int32_t) { return ++waits != cutAt; };
    const ExchangeOutcome outcome = rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    QVERIFY(outcome.sent);
    QVERIFY(outcome.cut);
    // sent stays true although there is no record, so it takes the cut flag to tell this from a
    // completed exchange.
    QVERIFY(!outcome.record);
    QVERIFY(rig.told.isEmpty());
    QCOMPARE(rig.view.command, QStringLiteral("02 03 00 00 00 10 44 35 "));
}

// One number an exchange, rising by one whatever the kind; what was read or
// written, the response time only with a reply.
void TestExchange::recordOfEachKind()
{
    Rig rig;
    rig.port.onOutput = [&](const QByteArray& request) {
        // The times are reset for each request, so the read and the write that follow do not
        // inherit those of the poll.
        rig.port.moments = {};
        rig.port.moments.drained = 1'000;
        // The poll alone is answered. From drained at 1,000 to the first byte at 5,000 gives 4,000
        // microseconds, and to the last byte at 40,000 gives 39,000, the response time.
        if (request == poll) {
            rig.port.moments.firstByte = 5'000;
            rig.port.moments.lastByte = 40'000;
            rig.port.Arrive(pollReply);
        }
    };
    rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    rig.Run(ExchangeKind::ParameterRead, ReadRequest, 19);
    rig.Run(ExchangeKind::ParameterWrite, WriteRequest, 8);
    rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    QCOMPARE(rig.told.size(), 4);
    for (qsizetype i = 1; i < rig.told.size(); ++i)
        QCOMPARE(rig.told[i].sequence, rig.told[i - 1].sequence + 1);
    // References into told are taken after the last run, because a further append could move the
    // records.
    const ExchangeRecord& first = rig.told[0];
    QCOMPARE(first.kind, ExchangeKind::MeasurementPoll);
    QCOMPARE(first.station, 2);
    QCOMPARE(first.function, 3);
    QCOMPARE(first.responseMicros, std::optional<std::int64_t>(39'000));
    QCOMPARE(first.firstByteMicros, std::optional<std::int64_t>(4'000));
    QVERIFY(first.ended.isValid());
    QCOMPARE(first.ended.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
    const ExchangeRecord& read = rig.told[1];
    QCOMPARE(int(read.verdict.kind), int(VerdictKind::NoReply));
    QCOMPARE(read.responseMicros, std::nullopt);
    QCOMPARE(read.firstRegister, 49);
    const ExchangeRecord& write = rig.told[2];
    QCOMPARE(write.firstRegister, 49);
    QCOMPARE(write.registers, (QList<std::uint16_t>{10000, 100, 2000, 5000, 0, 100, 4}));
    QVERIFY(rig.told[3].endedMicros >= first.endedMicros);
}

void TestExchange::refusedInputLeavesReplyEmpty()
{
    Rig rig;
    rig.port.refuse.insert(QStringLiteral("Input"));
    rig.port.onOutput = [&](const QByteArray&) { rig.port.Arrive(Reply); };
    const ExchangeOutcome outcome = rig.Run(ExchangeKind::ParameterRead, ReadRequest, 19);
    QVERIFY(outcome.reply.isEmpty());
    QVERIFY(rig.view.state.isEmpty());
    QCOMPARE(rig.interpreted, QList<QByteArray>{QByteArray()});
    // One failure, not two: with no reply taken the exchange does not listen on, so Input is not
    // tried again.
    QCOMPARE(outcome.failures.size(), 1);
}

// The operator can close the port from the panel while an exchange waits.
void TestExchange::portClosedDuringWait()
{
    Rig rig;
    // Closing succeeds, so the delay returns true and the wait counts as complete; the exchange
    // meets the closed port at its next step.
    rig.delay = [&](std::int32_t) { return rig.port.SetPortOpen(false).ok(); };
    const ExchangeOutcome polled = rig.Run(ExchangeKind::MeasurementPoll, poll, 37);
    QVERIFY(polled.sent);
    QCOMPARE(polled.failures.size(), 2); // InBufferCount and Input, both passed over
    QCOMPARE(rig.afterWaits, 1);
    QCOMPARE(rig.view.lamp, Lamp::Connected);

    Rig writer;
    writer.delay = [&](std::int32_t) { return writer.port.SetPortOpen(false).ok(); };
    const ExchangeOutcome write = writer.Run(ExchangeKind::ParameterWrite, WriteRequest, 0);
    QVERIFY(write.sent);
    QCOMPARE(write.failures.size(), 1); // the write ends on the first refusal
    QVERIFY(write.receivedText.isEmpty());
}


void TestExchange::toldOfEveryRequestThatWentOut_data()
{
    QTest::addColumn<ExchangeKind>("kind");
    QTest::addColumn<QString>("refused"); // empty: nothing refused
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("told");
    QTest::addColumn<QByteArray>("reply"); // what the record says arrived

    const auto polled = ExchangeKind::MeasurementPoll;
    const auto write = ExchangeKind::ParameterWrite;
    QTest::newRow("poll answered") << polled << QString() << false << true << Reply;
    QTest::newRow("read answered") << ExchangeKind::ParameterRead << QString() << false << true << Reply;
    QTest::newRow("write answered") << write << QString() << false << true << Reply;
    QTest::newRow("poll, port closed") << polled << QString() << true << false << QByteArray();
    QTest::newRow("write, port closed") << write << QString() << true << false << QByteArray();
    // The poll passes a refused Output over, but nothing went out.
    QTest::newRow("poll, Output refused") << polled << "Output" << false << false << QByteArray();
    QTest::newRow("write, Output refused") << write << "Output" << false << false << QByteArray();
    // The poll passes over the refused discard and sends, so it is told; the write in the next row
    // ends there, before Output, and is not.
    QTest::newRow("poll, discard refused") << polled << "InBufferCount" << false << true << Reply;
    QTest::newRow("write, discard refused") << write << "InBufferCount" << false << false << QByteArray();
    // When Input is refused the request is already out, so both kinds are told, with an empty
    // reply.
    QTest::newRow("poll, Input refused") << polled << "Input" << false << true << QByteArray();
    QTest::newRow("write, Input refused") << write << "Input" << false << true << QByteArray();
}

// Every request that went out ends in one record, told once at the end.
void TestExchange::toldOfEveryRequestThatWentOut()
{
    QFETCH(ExchangeKind, kind);
    QFETCH(QString, refused);
    QFETCH(bool, closed);
    QFETCH(bool, told);
    QFETCH(QByteArray, reply);
    Rig rig;
    rig.port.open = !closed;
    if (!refused.isEmpty())
        rig.port.refuse.insert(refused);
    rig.port.onOutput = [&rig](const QByteArray&) { rig.port.Arrive(Reply); };
    const QByteArray request = kind == ExchangeKind::ParameterWrite ? WriteRequest : poll;
    rig.Run(kind, request, 37);
    QCOMPARE(rig.told.size(), told ? 1 : 0);
    if (!told)
        return;
    QCOMPARE(rig.told[0].request, request);
    QCOMPARE(rig.told[0].reply, reply);
}

// At the line's pace the poll takes the reply as it comes, in as many parts
// as it arrives, and ends at its last byte; nothing waits a fixed time. A
// reply that never comes whole ends the wait when the line's reply wait is
// over, and is then listened for until the line is quiet.
void TestExchange::linePacedPollGoesOnAtTheLastByte_data()
{
    QTest::addColumn<QList<QByteArray>>("parts"); // one arrives per pass of the event loop
    QTest::addColumn<int>("awaits");              // passes of the event loop the exchange took
    QTest::addColumn<int>("verdict");
    const QByteArray whole = pollReply;
    QTest::newRow("whole at once") << QList<QByteArray>{whole} << 1 << int(VerdictKind::Good);
    // Cut after 3 and after 23 bytes, the parts hold 3, 20 and 14 bytes, so the exchange has to go
    // round three times before the 37 are complete.
    QTest::newRow("in three parts") << QList<QByteArray>{whole.left(3), whole.mid(3, 20), whole.mid(23)} << 3
                                    << int(VerdictKind::Good);
    // Function 83 is function 3 with the high bit set, which marks an exception. Its five bytes
    // are a complete frame, so the wait ends without going on to 37.
    QTest::newRow("exception") << QList<QByteArray>{QByteArray::fromHex("02830230F1")} << 1
                               << int(VerdictKind::Exception);
}

void TestExchange::linePacedPollGoesOnAtTheLastByte()
{
    QFETCH(QList<QByteArray>, parts);
    QFETCH(int, awaits);
    QFETCH(int, verdict);
    Rig rig;
    int passes = 0;
    // Plays one pass of the event loop and delivers the next part, if one is left. The count goes
    // on after the last part, so a pass too many shows up.
    const AwaitEvents await = [&](std::int64_t maxMicros) {
        // QVERIFY leaves through a plain return, which does not fit a lambda returning bool, hence
        // the inner one. A failure is recorded without stopping the exchange.
        [&] { QVERIFY(maxMicros > 0); }();
        if (passes < parts.size())
            rig.port.Arrive(parts[passes]);
        ++passes;
        return true;
    };
    ExchangeSteps steps;
    steps.afterWait = [&] { rig.port.log.append(QStringLiteral("AfterWait")); };
    const ExchangeOutcome outcome =
        RunExchange(LinePacedPollProfile(), poll, 37, rig.port, rig.view, rig.delay, rig.records, steps, await);
    QCOMPARE(passes, awaits);
    const QString log = rig.port.log.join(QLatin1Char('|'));
    // rig.delay logs Wait= when it is called, so its absence proves that no fixed wait took place.
    QVERIFY(!log.contains(QStringLiteral("Wait=")));
    QVERIFY(!log.contains(QStringLiteral("InBufferCount?"))); // the whole reply is not asked for again
    QCOMPARE(rig.view.lamp, Lamp::Connected);
    QVERIFY(outcome.record);
    QCOMPARE(int(outcome.record->verdict.kind), verdict);
    QCOMPARE(outcome.reply, parts.join());
    QCOMPARE(rig.view.state, ShowHex(parts.join()));
}

void TestExchange::linePacedPollWithoutReplyEndsAtTheReplyWait()
{
    Rig rig;
    int passes = 0;
    // Each pass sleeps as long as it may: nothing comes.
    const AwaitEvents await = [&](std::int64_t maxMicros) {
        ++passes;
        // Sleeping for the full time lets the real clock run up to the limit; returning at once
        // would make the exchange spin through its passes.
        std::this_thread::sleep_for(std::chrono::microseconds(maxMicros));
        return true;
    };
    const std::int64_t start = MonotonicMicros();
    const ExchangeOutcome outcome =
        RunExchange(LinePacedPollProfile(), poll, 37, rig.port, rig.view, rig.delay, rig.records, {}, await);
    // Checked as a lower bound, since sleeping may overrun. The poll's 8 bytes out and 37 back, at
    // 10 bits a character, alone take about 47 ms at 9600 bit/s.
    QVERIFY(MonotonicMicros() - start >= ReplyWaitMicros(9600, 10, 8, 37));
    QVERIFY(passes >= 1);
    QVERIFY(outcome.record);
    QCOMPARE(int(outcome.record->verdict.kind), int(VerdictKind::NoReply));
    QCOMPARE(rig.told.size(), 1);
}

// The records use two clocks, a running count in microseconds and a calendar time. An exchange
// with a reply is stamped at its last byte, one without a reply at the moment its wait ended.
void TestExchange::stampedAtTheLastByte()
{
    // A fixed clock for the records: the stamp can only come from the reply.
    ExchangeRecords records([] { return std::int64_t{5'000'000}; },
                            [] { return QDateTime(QDate(2027, 1, 5), QTime(3, 0), Qt::UTC); });
    FakeSerialComponent port;
    port.open = true;
    port.settings = QStringLiteral("9600,N,8,1");
    RecordingExchangeView view;
    port.onOutput = [&](const QByteArray&) {
        port.moments.drained = 5'000'000;
        port.moments.firstByte = 5'040'000;
        // This is 47 ms past the records' fixed count of 5,000,000, so the calendar stamp must
        // move by the same 47 ms, and the response time from drained is 47,000 microseconds.
        port.moments.lastByte = 5'047'000;
        port.Arrive(pollReply);
    };
    const Delay delay = [](std::int32_t) { return true; };
    const ExchangeOutcome answered =
        RunExchange(ProfileFor(ExchangeKind::MeasurementPoll), poll, 37, port, view, delay, records);
    QVERIFY(answered.record);
    QCOMPARE(answered.record->endedMicros, 5'047'000);
    QCOMPARE(answered.record->ended, QDateTime(QDate(2027, 1, 5), QTime(3, 0, 0, 47), Qt::UTC));
    QCOMPARE(*answered.record->responseMicros, 47'000);

    // No reply: the end of the wait, which is now on the records' clock.
    port.onOutput = {};
    // Otherwise the port would still report the first reply's last byte to the silent exchange.
    port.moments = {};
    const ExchangeOutcome silent =
        RunExchange(ProfileFor(ExchangeKind::MeasurementPoll), poll, 37, port, view, delay, records);
    QVERIFY(silent.record);
    QCOMPARE(silent.record->endedMicros, 5'000'000);
    QCOMPARE(silent.record->ended, QDateTime(QDate(2027, 1, 5), QTime(3, 0), Qt::UTC));
}

// No widget is used here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestExchange)
#include "test_exchange.moc"
