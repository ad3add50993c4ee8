#include "FakeSerialComponent.h"
#include "RecordingExchangeView.h"
#include "exchange/Exchange.h"

#include <QtTest>

namespace {

// Station 2, function 3, registers 0..15: the measurement poll as it goes on the wire.
const QByteArray PollRequest = QByteArray::fromHex("0203000000104435");
// A parameter read of channel 0: function 3, 7 registers from 49.
const QByteArray ReadRequest = QByteArray::fromHex("02030031000755F4");
const QByteArray WriteRequest = QByteArray::fromHex("021000310007"
                                                    "0E"
                                                    "2710006407D013880000006400"
                                                    "04BF3B");
const QByteArray Reply = QByteArray::fromHex("0203000C");

struct Rig {
    FakeSerialComponent port;
    RecordingExchangeView view;
    Delay delay;
    QList<QByteArray> interpreted;
    int afterWaits = 0;

    Rig()
    {
        port.open = true;
        port.port = 4;
        view.trace = &port.log;
        delay = [this](std::int32_t ms) { port.log.append(QStringLiteral("Wait=%1").arg(ms)); };
    }

    ExchangeOutcome Run(ExchangeKind kind, const QByteArray& request, int replyLength)
    {
        ExchangeSteps steps;
        steps.afterWait = [this] {
            ++afterWaits;
            port.log.append(QStringLiteral("AfterWait"));
        };
        steps.interpret = [this](const QByteArray& reply) { interpreted.append(reply); };
        return RunExchange(ProfileFor(kind), request, replyLength, port, view, delay, steps);
    }
};

// What each exchange does, in order, when the instrument answers at once.
const char* const PollTimeline =
    "txtState=|txtCommand=|Lamp=Yellow|InputLen=0|InBufferCount=0|InputMode=1|RThreshold=37|"
    "Output=02 03 00 00 00 10 44 35|txtCommand=02 03 00 00 00 10 44 35 |Wait=100|Lamp=Connected|"
    "Wait=100|AfterWait|InBufferCount?|Input?|txtState= 02 03 00 0C";
const char* const ReadTimeline =
    "txtState=|txtCommand=|Lamp=Yellow|InputLen=0|InBufferCount=0|InputMode=1|RThreshold=19|"
    "Output=02 03 00 31 00 07 55 F4|txtCommand=02 03 00 31 00 07 55 F4 |Wait=200|"
    "AfterWait|InBufferCount?|Input?|txtState= 02 03 00 0C";
const char* const WriteTimeline =
    "txtState=|txtCommand=|Lamp=Yellow|InputLen=0|InBufferCount=0|InputMode=1|"
    "Output=02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B|"
    "txtCommand=02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B |"
    "Wait=200|AfterWait|InBufferCount?|Input?";

QStringList Lines(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char('|'));
}

} // namespace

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
};

void TestExchange::stepsInOrder_data()
{
    QTest::addColumn<ExchangeKind>("kind");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("replyLength");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("stateText");

    // clang-format off
    QTest::newRow("measurement poll") << ExchangeKind::MeasurementPoll << PollRequest << 37 << Lines(PollTimeline) << QStringLiteral(" 02 03 00 0C");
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
    rig.port.rThreshold = 1;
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

    const QStringList poll{"InputLen", "InBufferCount", "InputMode", "RThreshold", "Output", "Input"};
    for (const QString& name : poll) {
        QTest::addRow("poll %s", qPrintable(name)) << ExchangeKind::MeasurementPoll << name << true;
        QTest::addRow("read %s", qPrintable(name)) << ExchangeKind::ParameterRead << name << true;
    }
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

    const QByteArray request = kind == ExchangeKind::ParameterWrite ? WriteRequest : PollRequest;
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
    const bool refusedAfterOutput = refused == QLatin1String("Input");
    QCOMPARE(outcome.sent, refused != QLatin1String("Output") && (passOver || refusedAfterOutput));
    const bool replyTaken = refused != QLatin1String("Output") && refused != QLatin1String("Input");

    if (passOver) {
        QStringList expected = full;
        expected.last() = replyTaken ? QStringLiteral("txtState= 02 03 00 0C") : QStringLiteral("txtState=");
        QCOMPARE(rig.port.log, expected);
        QCOMPARE(outcome.reply, replyTaken ? Reply : QByteArray());
        QCOMPARE(rig.interpreted.size(), 1);
        return;
    }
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
    QTest::newRow("read") << ExchangeKind::ParameterRead << std::optional<Lamp>();
    QTest::newRow("write") << ExchangeKind::ParameterWrite << std::optional<Lamp>();
}

void TestExchange::closedPort()
{
    QFETCH(ExchangeKind, kind);
    QFETCH(std::optional<Lamp>, lamp);

    Rig rig;
    rig.port.open = false;
    rig.view.command = QStringLiteral("old request");
    rig.view.state = QStringLiteral("old reply");
    const ExchangeOutcome outcome = rig.Run(kind, PollRequest, 37);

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
    const ExchangeOutcome outcome = rig.Run(ExchangeKind::MeasurementPoll, PollRequest, 37);
    QCOMPARE(rig.view.command, QStringLiteral("02 03 00 00 00 10 44 35 "));
    QVERIFY(rig.view.state.isEmpty());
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
    };
    const ExchangeOutcome outcome = rig.Run(ExchangeKind::MeasurementPoll, PollRequest, 37);
    QCOMPARE(outcome.reply, Reply);
    const QStringList tail = rig.port.log.mid(rig.port.log.indexOf(QStringLiteral("Wait=100")));
    QCOMPARE(tail,
             Lines("Wait=100|Lamp=Connected|Wait=100|AfterWait|InBufferCount?|Input?|txtState= 02 03 00 0C"));
}

void TestExchange::lateReplyDiscardedByNextExchange()
{
    Rig rig;
    const ExchangeOutcome first = rig.Run(ExchangeKind::MeasurementPoll, PollRequest, 37);
    QVERIFY(first.reply.isEmpty());
    rig.port.Arrive(Reply); // 300 ms after its request
    const QByteArray second = QByteArray::fromHex("02030002");
    rig.port.onOutput = [&](const QByteArray&) { rig.port.Arrive(second); };
    const ExchangeOutcome next = rig.Run(ExchangeKind::MeasurementPoll, PollRequest, 37);
    QCOMPARE(next.reply, second);
    QCOMPARE(rig.view.state, QStringLiteral(" 02 03 00 02"));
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
    QCOMPARE(outcome.failures.size(), 1);
}

// The operator can close the port from the panel while an exchange waits.
void TestExchange::portClosedDuringWait()
{
    Rig rig;
    rig.delay = [&](std::int32_t) { rig.port.SetPortOpen(false); };
    const ExchangeOutcome poll = rig.Run(ExchangeKind::MeasurementPoll, PollRequest, 37);
    QVERIFY(poll.sent);
    QCOMPARE(poll.failures.size(), 2); // InBufferCount and Input, both passed over
    QCOMPARE(rig.afterWaits, 1);
    QCOMPARE(rig.view.lamp, Lamp::Connected);

    Rig writer;
    writer.delay = [&](std::int32_t) { writer.port.SetPortOpen(false); };
    const ExchangeOutcome write = writer.Run(ExchangeKind::ParameterWrite, WriteRequest, 0);
    QVERIFY(write.sent);
    QCOMPARE(write.failures.size(), 1); // the write ends on the first refusal
    QVERIFY(write.receivedText.isEmpty());
}

QTEST_GUILESS_MAIN(TestExchange)
#include "test_exchange.moc"

void TestExchange::toldOfEveryRequestThatWentOut_data()
{
    QTest::addColumn<ExchangeKind>("kind");
    QTest::addColumn<QString>("refused"); // empty: nothing refused
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("told");
    QTest::addColumn<QByteArray>("reply"); // what the view is told arrived

    const auto poll = ExchangeKind::MeasurementPoll;
    const auto write = ExchangeKind::ParameterWrite;
    QTest::newRow("poll answered") << poll << QString() << false << true << Reply;
    QTest::newRow("read answered") << ExchangeKind::ParameterRead << QString() << false << true << Reply;
    QTest::newRow("write answered") << write << QString() << false << true << Reply;
    QTest::newRow("poll, port closed") << poll << QString() << true << false << QByteArray();
    QTest::newRow("write, port closed") << write << QString() << true << false << QByteArray();
    // The poll passes a refused Output over, but nothing went out.
    QTest::newRow("poll, Output refused") << poll << "Output" << false << false << QByteArray();
    QTest::newRow("write, Output refused") << write << "Output" << false << false << QByteArray();
    QTest::newRow("poll, discard refused") << poll << "InBufferCount" << false << true << Reply;
    QTest::newRow("write, discard refused") << write << "InBufferCount" << false << false << QByteArray();
    QTest::newRow("poll, Input refused") << poll << "Input" << false << true << QByteArray();
    QTest::newRow("write, Input refused") << write << "Input" << false << true << QByteArray();
}

// The line diagnostics hear of each request that went out, once, at the end.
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
    const QByteArray request = kind == ExchangeKind::ParameterWrite ? WriteRequest : PollRequest;
    rig.Run(kind, request, 37);
    QList<std::pair<QByteArray, QByteArray>> expected;
    if (told)
        expected.append({request, reply});
    QCOMPARE(rig.view.exchanges, expected);
}
