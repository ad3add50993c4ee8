/*
 * Drives StationPoll over a simulated serial line with a simulated clock, so silences of many
 * seconds run without real waiting. A round writes a request to the fake port, which notes the
 * station and schedules an answer. The poll's waits then move the clock and deliver the bytes, and
 * the finished exchange comes out as an ExchangeRecords::Ended signal. Tests compare three things:
 * who was asked, how far the clock moved, and which records were told. The clock, the port and the
 * pending reply are shared state inside FakeBus, so each test builds its bus first and the poll on
 * top of it.
 */
#include "FakeSerialComponent.h"
#include "bus/BusFigures.h"
#include "bus/LineFloor.h"
#include "bus/StationPoll.h"
#include "codec/Crc16.h"
#include "codec/Frames.h"
#include "codec/LineTiming.h"
#include "exchange/ExchangeRecords.h"

#include <QSignalSpy>
#include <QtTest>

#include <map>
#include <set>

namespace {

QByteArray WithCheck(QByteArray frame)
{
    // The check value is taken before anything is appended, and size() - 1 is the index of the
    // last byte covered. It goes on the wire low byte first.
    const std::uint16_t crc = Crc16Value(frame, static_cast<std::int16_t>(frame.size() - 1));
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

// A reply of station with registers count values (station * 100 + k), and its check value.
QByteArray ReplyOf(std::uint8_t station, int count)
{
    QByteArray frame;
    frame.append(static_cast<char>(station));
    frame.append('\x03');
    // The byte count is two per register. Four registers give 8, and a whole frame of 3 + 8 + 2 =
    // 13 bytes.
    frame.append(static_cast<char>(2 * count));
    for (int k = 0; k < count; ++k)
        AppendWord(frame, static_cast<std::uint16_t>(station * 100 + k));
    return WithCheck(frame);
}

// Stations on a line with a clock of their own: each answering station
// answers after its turnaround plus the reply's wire time. A wait moves the
// clock on to the next arrival, or by a step at most when nothing comes, as
// other events end a pass of the event loop early.
class FakeBus {
public:
    // The port's callback and the functions from Clock() and Await() hold a pointer to this
    // object. It must therefore stay where it is and outlive the poll that uses them.
    FakeSerialComponent port;
    std::int64_t now = 1'000'000;
    std::set<std::uint8_t> silent;
    // Sent back as they stand, so a test can give a cut, damaged or foreign frame. A station in
    // silent gets no answer even if it has an entry here.
    std::map<std::uint8_t, QByteArray> answers; // in place of the station's good reply
    std::int64_t answerAfter = 16'000; // 13 characters at 9600 8N1 and 2.5 ms of turnaround
    QList<std::uint8_t> asked;
    int waits = 0;
    bool quitting = false;
    std::int64_t step = 700; // the longest a wait lasts without an arrival

    FakeBus()
    {
        port.open = true;
        port.settings = QStringLiteral("9600,N,8,1");
        port.onOutput = [this](const QByteArray& request) {
            const auto station = static_cast<std::uint8_t>(request[0]);
            asked.append(station);
            // Clearing the moments keeps the byte times of the previous reply out of this
            // exchange. Written and drained are the same instant because the fake spends no time
            // on sending, so answerAfter counts from the write.
            port.moments = {};
            port.moments.written = now;
            port.moments.drained = now;
            if (silent.count(station) == 0) {
                const auto answer = answers.find(station);
                // Byte 5 of the request is the low byte of its register count, so the good reply
                // has as many registers as were asked for.
                pending_ = answer != answers.end() ? answer->second : ReplyOf(station, request[5]);
                arrival_ = now + answerAfter;
            }
        };
    }

    StationPoll::Clock Clock()
    {
        return [this] { return now; };
    }

    AwaitEvents Await()
    {
        return [this](std::int64_t maxMicros) {
            // Counted before the quitting check, so a refused wait counts as well.
            ++waits;
            if (quitting)
                return false;
            // Arrivals are looked for within the whole of maxMicros, not just one step. If the
            // reply is due in 16,000 µs and the wait allows 20,000, the clock jumps straight to
            // the arrival. If the wait allows 4,000, it moves on by 700 and cannot pass the
            // arrival.
            if (!pending_.isEmpty() && arrival_ <= now + maxMicros) {
                now = arrival_;
                // The whole reply lands at one instant, so the first and last byte times are
                // equal. The wire time is already inside answerAfter.
                port.moments.firstByte = now;
                port.moments.lastByte = now;
                port.received += pending_;
                pending_.clear();
            } else {
                // The smaller of the two is taken so the clock never runs past the limit the
                // caller gave. The exact time comparisons in the tests rest on this.
                now += std::min(maxMicros, step);
            }
            return true;
        };
    }

private:
    QByteArray pending_;
    std::int64_t arrival_ = 0;
};

QList<StationEntry> Entries(const QList<int>& addresses)
{
    QList<StationEntry> entries;
    for (const int address : addresses)
        entries.append({static_cast<std::uint8_t>(address), QStringLiteral("站%1").arg(address), 0});
    return entries;
}

// Station 2, function 3, start 1, count 4. The start counts from one while the request's address
// counts from zero, so start 1 goes out as address 0.
const PollSettings Main{2, 3, 1, 4};

} // namespace

class TestStationPoll : public QObject {
    Q_OBJECT

private slots:
    void oneStationIsNoBus();
    void roundReadsTheOthersWithTheMainRequest();
    void exchangeEndsAtTheLastByte();
    void silentStationGoesDeadAndTheOthersGoOn();
    void silenceCostsOneReplyWaitARound_data();
    void silenceCostsOneReplyWaitARound();
    void replyThatNeverEndsIsFlushedAsLate_data();
    void replyThatNeverEndsIsFlushedAsLate();
    void quittingTellsNothing();
    void closedPortSendsNothing();
    void figuresPerStation();
};

void TestStationPoll::oneStationIsNoBus()
{
    FakeBus bus;
    ExchangeRecords records;
    StationPoll poll(bus.port, records, bus.Await(), bus.Clock());
    poll.SetStations(Entries({5}));
    QVERIFY(!poll.Active());
    // With nothing to do, a round still counts as completed: true means it was not cut short, not
    // that a station was read.
    QVERIFY(poll.Round(Main));
    QVERIFY(bus.asked.isEmpty());
}

void TestStationPoll::roundReadsTheOthersWithTheMainRequest()
{
    FakeBus bus;
    ExchangeRecords records;
    QSignalSpy told(&records, &ExchangeRecords::Ended);
    StationPoll poll(bus.port, records, bus.Await(), bus.Clock());
    poll.SetStations(Entries({5, 2, 9}));
    QVERIFY(poll.Active());

    QVERIFY(poll.Round(Main));
    // The main window's station 2 is its own poll's.
    QCOMPARE(bus.asked, (QList<std::uint8_t>{5, 9}));
    // Function, start and count come from the main settings, and just the station byte differs
    // between the two frames.
    QCOMPARE(bus.port.written, (QList<QByteArray>{BuildReadRequest(5, 3, 0, 4), BuildReadRequest(9, 3, 0, 4)}));
    QCOMPARE(told.size(), 2);
    const auto first = told[0][0].value<ExchangeRecord>();
    QCOMPARE(first.station, 5);
    QCOMPARE(first.kind, ExchangeKind::MeasurementPoll);
    QCOMPARE(first.verdict.kind, VerdictKind::Good);
    QCOMPARE(first.registers, (QList<std::uint16_t>{500, 501, 502, 503}));
    QCOMPARE(told[1][0].value<ExchangeRecord>().station, 9);
}

void TestStationPoll::exchangeEndsAtTheLastByte()
{
    FakeBus bus;
    ExchangeRecords records;
    StationPoll poll(bus.port, records, bus.Await(), bus.Clock());
    poll.SetStations(Entries({2, 5}));
    const std::int64_t start = bus.now;
    QVERIFY(poll.Round(Main));
    // Nothing waited for the rest of the reply wait.
    QCOMPARE(bus.now - start, bus.answerAfter);

    // The next round waits for the frame gap after that reply, and no longer.
    const std::int64_t before = bus.now;
    QVERIFY(poll.Round(Main));
    // 9600,N,8,1 has 10 bits to a character: a start bit, eight data bits and a stop bit.
    const std::int64_t gap = FrameGapMicros(9600, 10);
    QCOMPARE(bus.now - before, gap + bus.answerAfter);
}

void TestStationPoll::silentStationGoesDeadAndTheOthersGoOn()
{
    FakeBus bus;
    ExchangeRecords records;
    StationPoll poll(bus.port, records, bus.Await(), bus.Clock());
    poll.SetStations(Entries({2, 5, 7, 9}));
    bus.silent = {7};
    // The longest wait for a reply, worked out from the line settings, the 8 bytes of a read
    // request and the length of a reply with four registers.
    const std::int64_t replyWait = ReplyWaitOf(*ParseLineSettings(bus.port.settings), 8, ReadReplyLength(4));

    // The first round's probes end at the silence; 9 gets its turn in the next.
    QVERIFY(poll.Round(Main));
    QCOMPARE(bus.asked, (QList<std::uint8_t>{5, 7}));
    for (int round = 2; round <= StationSchedule::MissesToDead; ++round) {
        bus.asked.clear();
        const std::int64_t start = bus.now;
        QVERIFY(poll.Round(Main));
        // Station 7 comes last although it stands before 9 in the list: a station that has missed
        // is probed after the others, so its silence does not hold them up.
        QCOMPARE(bus.asked, (QList<std::uint8_t>{5, 9, 7}));
        // The silent station costs its whole reply wait.
        QVERIFY(bus.now - start >= replyWait);
    }
    QVERIFY(poll.Schedule().Dead(7));
    const std::int64_t deadSince = bus.now;

    // Dead: left out of the rounds until ten seconds have passed.
    int rounds = 0;
    // The margin of 100 ms keeps the last round of this loop from running into the retry time. One
    // round is two answers of 16 ms plus the frame gaps.
    while (bus.now - deadSince < StationSchedule::DeadRetryMicros - 100'000) {
        bus.asked.clear();
        QVERIFY(poll.Round(Main));
        QCOMPARE(bus.asked, (QList<std::uint8_t>{5, 9}));
        ++rounds;
    }
    // Guards against a loop that hardly ran. At about 9.9 s of clock time, more than 100 rounds
    // means under 99 ms a round on average, which leaves no room for hidden waits on station 7.
    QVERIFY(rounds > 100);
    // The last round above did not ask 7, so this runs at least once and stops after the round
    // that tries it again.
    while (bus.asked.contains(7) == false) {
        bus.asked.clear();
        QVERIFY(poll.Round(Main));
    }
    QVERIFY(bus.now - deadSince >= StationSchedule::DeadRetryMicros);

    // It answers again: back in every round.
    bus.silent.clear();
    // Station 7 was silent at that retry too, so it is due again only after another full retry
    // time. One jump of the clock replaces hundreds of rounds.
    bus.now += StationSchedule::DeadRetryMicros;
    QVERIFY(poll.Round(Main));
    QVERIFY(!poll.Schedule().Dead(7));
    bus.asked.clear();
    QVERIFY(poll.Round(Main));
    // Once it has answered, 7 is back in its place between 5 and 9 instead of being probed last.
    QCOMPARE(bus.asked, (QList<std::uint8_t>{5, 7, 9}));
}

void TestStationPoll::silenceCostsOneReplyWaitARound_data()
{
    QTest::addColumn<int>("silentCount");
    for (const int count : {1, 10, 40, 246})
        QTest::newRow(qPrintable(QStringLiteral("%1 silent").arg(count))) << count;
}

// However many stations are gone, a round spends at most one reply wait on
// them beyond reading the live ones, from the first round on; and each gets
// its turn.
void TestStationPoll::silenceCostsOneReplyWaitARound()
{
    QFETCH(int, silentCount);
    FakeBus bus;
    ExchangeRecords records;
    StationPoll poll(bus.port, records, bus.Await(), bus.Clock());
    QList<int> addresses{1, 2, 3};
    for (int k = 0; k < silentCount; ++k) {
        // The silent stations follow the three good ones. The largest row uses addresses 4 to 249.
        addresses.append(4 + k);
        bus.silent.insert(static_cast<std::uint8_t>(4 + k));
    }
    poll.SetStations(Entries(addresses));
    const std::int64_t replyWait = ReplyWaitOf(*ParseLineSettings(bus.port.settings), 8, ReadReplyLength(4));
    const std::int64_t gap = FrameGapMicros(9600, 10);
    const std::int64_t live = 2 * (gap + bus.answerAfter); // stations 1 and 3
    std::set<std::uint8_t> probed;
    std::int64_t longest = 0;
    // Enough rounds for three probes of each silent station at one a round, with a few to spare: 6
    // rounds for one station, 741 for 246.
    for (int round = 0; round < 3 * silentCount + 3; ++round) {
        bus.asked.clear();
        const std::int64_t start = bus.now;
        QVERIFY(poll.Round(Main));
        longest = std::max(longest, bus.now - start);
        for (const std::uint8_t station : bus.asked)
            probed.insert(station);
        // Added after the round was measured, so it does not count towards the longest.
        bus.now += 1'000; // the main station's own poll
    }
    // The bound is the two live exchanges, one gap and one reply wait for the probing, and one
    // step of slack for how the fake's waits fall. It does not grow with silentCount.
    QVERIFY2(longest <= live + gap + replyWait + bus.step,
             qPrintable(QStringLiteral("%1 µs, bound %2").arg(longest).arg(live + gap + replyWait + bus.step)));
    // Stations 1 and 3 plus the silent ones. Station 2 is the main one and is not asked here, so
    // 246 silent stations give 248.
    QCOMPARE(int(probed.size()), 2 + silentCount);
    QVERIFY(poll.Schedule().Live(1));
    QVERIFY(poll.Schedule().Live(3));
}

void TestStationPoll::replyThatNeverEndsIsFlushedAsLate_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("missed");

    const QByteArray good = ReplyOf(5, 4);
    // Seven bytes are the header and two of the four registers. A cut reply counts as a miss, as
    // does a frame from another station.
    QTest::newRow("short") << good.left(7) << int(VerdictKind::Short) << true;
    // Eleven bytes are the frame without its check value, and two zero bytes take its place. The
    // station did speak, so this is no miss.
    QTest::newRow("bad check value") << (good.left(11) + QByteArray(2, '\0')) << int(VerdictKind::BadCheckValue) << false;
    QTest::newRow("other station") << ReplyOf(6, 4) << int(VerdictKind::OtherStation) << true;
    // 83 is function 3 with the top bit set, which marks a Modbus exception. The station refused
    // the request but is there, so no miss is counted.
    QTest::newRow("exception") << WithCheck(QByteArray::fromHex("058302")) << int(VerdictKind::Exception) << false;
}

void TestStationPoll::replyThatNeverEndsIsFlushedAsLate()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, verdict);
    QFETCH(bool, missed);

    FakeBus bus;
    bus.answers[5] = answer;
    ExchangeRecords records;
    QSignalSpy told(&records, &ExchangeRecords::Ended);
    StationPoll poll(bus.port, records, bus.Await(), bus.Clock());
    poll.SetStations(Entries({2, 5}));
    QVERIFY(poll.Round(Main));
    QCOMPARE(told.size(), 1);
    const auto record = told[0][0].value<ExchangeRecord>();
    QCOMPARE(int(record.verdict.kind), verdict);
    QCOMPARE(poll.Schedule().MissesInARow(5), missed ? 1 : 0);
    // Nothing is left waiting for the next station's exchange.
    QVERIFY(bus.port.received.isEmpty());
}

void TestStationPoll::quittingTellsNothing()
{
    FakeBus bus;
    bus.quitting = true;
    ExchangeRecords records;
    QSignalSpy told(&records, &ExchangeRecords::Ended);
    StationPoll poll(bus.port, records, bus.Await(), bus.Clock());
    poll.SetStations(Entries({2, 5, 9}));
    QVERIFY(!poll.Round(Main));
    // The request to 5 goes out before the first wait. That wait returns false, which ends the
    // round before 9 is asked, and the unfinished exchange leaves no record.
    QCOMPARE(bus.asked, (QList<std::uint8_t>{5}));
    QCOMPARE(told.size(), 0);
}

void TestStationPoll::closedPortSendsNothing()
{
    FakeBus bus;
    bus.port.open = false;
    ExchangeRecords records;
    QSignalSpy told(&records, &ExchangeRecords::Ended);
    StationPoll poll(bus.port, records, bus.Await(), bus.Clock());
    poll.SetStations(Entries({2, 5, 9}));
    QVERIFY(!poll.Round(Main));
    QVERIFY(bus.port.written.isEmpty());
    QCOMPARE(told.size(), 0);
    // A closed port says nothing about the stations, so it must not make one of them dead.
    QVERIFY(!poll.Schedule().Dead(5));
}

void TestStationPoll::figuresPerStation()
{
    FakeBus bus;
    bus.silent = {9};
    // The figures take the records as if they ended 50 ms apart.
    std::int64_t monotonic = 0;
    ExchangeRecords records;
    BusFigures figures;
    const LineSettings line = *ParseLineSettings(bus.port.settings);
    // The record is taken by value because its end time is replaced before the figures see it. An
    // even 50 ms between records makes the poll rate known beforehand.
    connect(&records, &ExchangeRecords::Ended, this, [&](ExchangeRecord record) {
        monotonic += 50'000;
        record.endedMicros = monotonic;
        figures.Take(record, line);
    });
    StationPoll poll(bus.port, records, bus.Await(), bus.Clock());
    poll.SetStations(Entries({2, 5, 9}));
    for (int round = 0; round < 4; ++round)
        QVERIFY(poll.Round(Main));

    const BusFigures::Station* five = figures.Of(5);
    QVERIFY(five);
    QCOMPARE(five->registers[0].value_or(0), 500);
    QCOMPARE(five->registers[3].value_or(0), 503);
    QCOMPARE(five->counts.requests, 4u);
    QCOMPARE(five->counts.good, 4u);
    QVERIFY(five->turnaroundMicros.has_value());
    // The reply's 13 characters take about 13.5 ms at 9600 baud, which leaves about 2.5 ms of the
    // 16 ms as the station's own delay.
    QCOMPARE(*five->turnaroundMicros, bus.answerAfter - CharactersMicros(9600, 10, 13));

    const BusFigures::Station* nine = figures.Of(9);
    QVERIFY(nine);
    QCOMPARE(nine->counts.noReply, 3u); // dead after the third, left out of the fourth round
    QVERIFY(!nine->registers[0]);
    // Records 50,000 µs apart make 1,000,000 / 50,000 = 20 a second. The unanswered polls of
    // station 9 count too, since they also end in a record.
    QCOMPARE(figures.PollsPerSecond().value_or(0), 20.0);
    // The poll leaves station 2 to the main window, so no record of it reaches the figures.
    QVERIFY(!figures.Of(2));
}

QTEST_GUILESS_MAIN(TestStationPoll)
#include "test_station_poll.moc"
