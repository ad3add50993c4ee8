/*
 * Checks how a monitor of request and reply exchanges counts them and logs their bytes. Exchange
 * builds a record that ends at a fixed moment, Record takes it in, and the tests then read the
 * line counters, the figures per station, the last good times and the ring of traffic frames. The
 * ring's limits, the counters' width and the CSV rows are checked as well. Frame positions follow
 * the order of the Record calls, so a call added in the middle of a test shifts the sequence
 * numbers checked after it.
 */
#include "PollFrames.h"
#include "WireBytes.h"
#include "diagnostics/LineMonitor.h"
#include "diagnostics/TrafficCsv.h"

#include <QtTest>

#include <array>

namespace {

// Station 2 refuses function 03: the reply carries 83, the function with its top bit set, and then
// code 02.
const QByteArray exception = Hex("02 83 02 30 F1");

// Monotonic 1,000,000 us is wall 1,700,000,000,000 ms.
constexpr std::int64_t MonotonicNow = 1'000'000;
// The pair ties the two clocks together: a moment of 500,000 us lies 500 ms before the end, so its
// wall time is WallNow - 500.
constexpr std::int64_t WallNow = 1'700'000'000'000;

LineMonitor FixedMonitor(std::size_t capacity = TrafficRing::DefaultCapacity)
{
    return LineMonitor(capacity);
}

// A poll's record as told at the fixed moment.
ExchangeRecord Exchange(const QByteArray& request, const QByteArray& reply, ExchangeTiming timing = {},
                        const QByteArray& late = {})
{
    ExchangeRecord record = BuildRecord(ExchangeKind::MeasurementPoll, request, reply, late, {}, timing);
    // The end is set on both clocks, so a frame's wall time follows from how long before
    // endedMicros it was stamped. This makes the expected times independent of when the test runs.
    record.ended = QDateTime::fromMSecsSinceEpoch(WallNow);
    record.endedMicros = MonotonicNow;
    return record;
}

// [requests, good, no reply, check errors, exceptions, incomplete, other, late]
using Counts = std::array<quint64, 8>;

// The order must match the indexes in counts_data. Comparing the whole array also proves that the
// other counters stayed at 0.
Counts CountsOf(const LineCounters& c)
{
    return {c.requests, c.good, c.noReply, c.checkErrors, c.exceptions, c.incomplete, c.other, c.late};
}

} // namespace

class TestLineMonitor : public QObject {
    Q_OBJECT

private slots:
    // Each verdict lands in exactly one counter beside the request count.
    void counts_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("late");
        QTest::addColumn<int>("counter"); // index into Counts
        QTest::newRow("good") << pollReply << QByteArray() << 1;
        QTest::newRow("no reply") << QByteArray() << QByteArray() << 2;
        QTest::newRow("bad check value") << badCheck << QByteArray() << 3;
        QTest::newRow("exception") << exception << QByteArray() << 4;
        // Five bytes are the start of a normal reply, so this counts as incomplete and not as a
        // check error.
        QTest::newRow("short") << pollReply.left(5) << QByteArray() << 5;
        QTest::newRow("other station") << wrongStation << QByteArray() << 6;
        QTest::newRow("extra bytes") << pollReply + Hex("00") << QByteArray() << 6;
        // An exception reply too, but to function 04 while the poll asked 03, so it falls under
        // other.
        QTest::newRow("other function") << Hex("02 84 02 32 C1") << QByteArray() << 6;
        QTest::newRow("late") << QByteArray() << pollReply << 7;
        // The bytes come to a whole reply once the late part is added, so the exchange counts as
        // late and not as incomplete.
        QTest::newRow("short, then the rest late") << pollReply.left(9) << pollReply.mid(9) << 7;
    }
    void counts()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, late);
        QFETCH(int, counter);
        LineMonitor monitor = FixedMonitor();
        monitor.Record(Exchange(poll, reply, {}, late));
        monitor.Record(Exchange(poll, reply, {}, late));
        Counts expected{2, 0, 0, 0, 0, 0, 0, 0};
        expected[static_cast<std::size_t>(counter)] = 2;
        QCOMPARE(CountsOf(monitor.Counters()), expected);
        // Figures go to the station that was asked, so this holds even in the row where another
        // station answers.
        QCOMPARE(monitor.Stations().at(2).requests, quint64(2));

        // The next good exchange counts as good, and the reset takes everything to 0.
        monitor.Record(Exchange(poll, pollReply));
        QCOMPARE(monitor.Counters().requests, quint64(3));
        // In the good row the two exchanges above were good already, which makes 3; in the other
        // rows this is the first.
        QCOMPARE(monitor.Counters().good, quint64(counter == 1 ? 3 : 1));
        monitor.ResetCounters();
        QCOMPARE(CountsOf(monitor.Counters()), Counts{});
        QVERIFY(monitor.Stations().empty());
        // The reset leaves the traffic alone. Two exchanges without any bytes back give one frame
        // each, plus two for the good one: 4. Otherwise it is three times two: 6. A short reply
        // and its late rest therefore share one frame.
        QCOMPARE(monitor.Traffic().Size(), std::size_t(reply.isEmpty() && late.isEmpty() ? 4 : 6));
    }

    void responseTimesFromTheMoments()
    {
        LineMonitor monitor = FixedMonitor();
        ExchangeTiming timing;
        timing.written = 500'000;
        timing.requestLeft = 500'100;
        timing.firstByte = 540'150;
        timing.lastByte = 547'030;
        monitor.Record(Exchange(poll, pollReply, timing));
        QVERIFY(monitor.LastGoodTimes());
        // Counted from when the request had left, not from when it was written: 547,030 - 500,100
        // = 46,930, and for the first byte 540,150 - 500,100 = 40,050.
        QCOMPARE(monitor.LastGoodTimes()->responseMicros, std::int64_t(46'930));
        QCOMPARE(monitor.LastGoodTimes()->firstByteMicros, std::int64_t(40'050));

        // A reference to the monitor's own ring, so it also shows the frames recorded further
        // down.
        const TrafficRing& ring = monitor.Traffic();
        QCOMPARE(ring.Size(), std::size_t(2));
        const TrafficFrame& sent = ring.At(0);
        const TrafficFrame& received = ring.At(1);
        QCOMPARE(sent.bytes, poll);
        QVERIFY(!sent.verdict);
        // The sent frame is stamped with the moment of writing, 500,000 us before the end.
        QCOMPARE(sent.wallMs, WallNow - 500);
        QCOMPARE(received.bytes, pollReply);
        // The received frame is stamped with its last byte: 1,000,000 - 547,030 = 452,970 us, cut
        // to 452 ms. The first byte would give 459.
        QCOMPARE(received.wallMs, WallNow - 452);
        QCOMPARE(FrameResponse(received), QStringLiteral("46.9"));

        // A fault keeps the last good reply's time; no moments, no time.
        monitor.Record(Exchange(poll, badCheck, timing));
        QCOMPARE(monitor.LastGoodTimes()->responseMicros, std::int64_t(46'930));
        monitor.Record(Exchange(poll, pollReply));
        QCOMPARE(monitor.LastGoodTimes()->responseMicros, std::int64_t(46'930));
        // Two exchanges took numbers 0 to 3 and the third request 4, so 5 is the reply recorded
        // without moments.
        QVERIFY(!ring.At(5).responseMicros);
        monitor.ResetCounters();
        QVERIFY(!monitor.LastGoodTimes());

        // Bytes stamped before the request had left are not its reply's: no time is made up.
        ExchangeTiming stale = timing;
        // Earlier than requestLeft at 500,100. The last byte still lies after it, yet one early
        // moment is enough to drop the times.
        stale.firstByte = 400'000;
        monitor.Record(Exchange(poll, pollReply, stale));
        QVERIFY(!monitor.LastGoodTimes());
        // Next() is the number the next frame will get, so one less is the newest frame.
        QVERIFY(!ring.At(ring.Next() - 1).responseMicros);
    }

    void unansweredRequestCarriesTheVerdict()
    {
        LineMonitor monitor = FixedMonitor();
        monitor.Record(Exchange(poll, {}));
        QCOMPARE(monitor.Traffic().Size(), std::size_t(1));
        const TrafficFrame& sent = monitor.Traffic().At(0);
        // With no received frame to carry it, the verdict sits on the request; in an answered
        // exchange the request has none.
        QVERIFY(sent.IsFault());
        QCOMPARE(FrameVerdict(sent), QStringLiteral("无应答"));
    }

    void discardedBytesCountedAndLogged()
    {
        LineMonitor monitor = FixedMonitor();
        ExchangeRecord record = Exchange(poll, pollReply);
        record.discarded = pollReply.left(10);
        record.timing.discarded = 900'000;
        monitor.Record(record);
        // The same record again, now with a whole reply discarded, so that the byte total is seen
        // to add up over exchanges.
        record.discarded = pollReply;
        monitor.Record(record);
        QCOMPARE(monitor.Counters().discards, quint64(2));
        // 10 bytes from the first record and the 37 of a full reply from the second.
        QCOMPARE(monitor.Counters().discardedBytes, quint64(47));
        // Discarded bytes came before the request and do not touch the verdict on its own reply.
        QCOMPARE(monitor.Counters().good, quint64(2));
        const TrafficRing& ring = monitor.Traffic();
        // Three frames per exchange, in the order discarded, sent, received.
        QCOMPARE(ring.Size(), std::size_t(6));
        QVERIFY(ring.At(0).discarded);
        QCOMPARE(ring.At(0).direction, Direction::Received);
        // Stamped with the moment of discarding: 1,000,000 - 900,000 us is 100 ms before the end.
        QCOMPARE(ring.At(0).wallMs, WallNow - 100);
        QVERIFY(ring.At(0).IsFault());
        QCOMPARE(FrameVerdict(ring.At(0)), QStringLiteral("发送前丢弃的迟到字节：10 字节"));
        QCOMPARE(ring.At(1).bytes, poll);
        QVERIFY(!ring.At(2).IsFault());
    }

    void stationsSplit()
    {
        LineMonitor monitor = FixedMonitor();
        const QByteArray poll1 = Hex("01 03 00 00 00 10 44 06");
        // The request leaves at 0, which is a real moment and not a missing one, so the response
        // takes 20 ms here and 60 ms in the slow case.
        ExchangeTiming fast{{}, 0, 0, 10'000, 20'000};
        ExchangeTiming slow{{}, 0, 0, 10'000, 60'000};
        monitor.Record(Exchange(poll, pollReply, fast));
        monitor.Record(Exchange(poll, pollReply, slow));
        monitor.Record(Exchange(poll, exception, fast));
        monitor.Record(Exchange(poll1, {}));
        monitor.Record(Exchange(poll1, badCheck));
        const StationTable& stations = monitor.Stations();
        QCOMPARE(stations.size(), std::size_t(2));
        const StationFigures& two = stations.at(2);
        QCOMPARE(two.requests, quint64(3));
        QCOMPARE(two.good, quint64(2));
        QCOMPARE(two.exceptions, quint64(1));
        // Only good replies enter the mean: (20,000 + 60,000) / 2 = 40,000. The exception's 20,000
        // would pull it down to about 33,333.
        QCOMPARE(two.MeanResponseMicros().value_or(-1), 40'000.0);
        QCOMPARE(two.MaxResponseMicros().value_or(-1), std::int64_t(60'000));
        const StationFigures& one = stations.at(1);
        QCOMPARE(one.requests, quint64(2));
        QCOMPARE(one.noReply, quint64(1));
        QCOMPARE(one.checkErrors, quint64(1));
        // Station 1 had no good reply, so there is no mean or maximum at all, rather than a 0 that
        // would read as a very fast one.
        QVERIFY(!one.MeanResponseMicros());
        QVERIFY(!one.MaxResponseMicros());
    }

    // The ring keeps the last frames only; sequence numbers go on past a wrap and a clear.
    void ringKeepsTheLastFrames()
    {
        TrafficRing ring(3);
        QCOMPARE(ring.Size(), std::size_t(0));
        for (int i = 0; i < 5; ++i) {
            TrafficFrame frame;
            frame.bytes = QByteArray(1, static_cast<char>(i));
            ring.Append(frame);
        }
        QCOMPARE(ring.Size(), std::size_t(3));
        // Numbers 0 to 4 were given out and three frames are kept, so the oldest is 5 - 3 = 2.
        QCOMPARE(ring.First(), std::uint64_t(2));
        QCOMPARE(ring.Next(), std::uint64_t(5));
        for (std::uint64_t s = ring.First(); s < ring.Next(); ++s)
            QCOMPARE(ring.At(s).bytes, QByteArray(1, static_cast<char>(s)));
        ring.Clear();
        QCOMPARE(ring.Size(), std::size_t(0));
        // Clearing moves First() up to Next() and does not restart at 0, so a reader's remembered
        // number cannot come to mean a newer frame.
        QCOMPARE(ring.First(), std::uint64_t(5));
        ring.Append(TrafficFrame{});
        QCOMPARE(ring.Size(), std::size_t(1));
        QCOMPARE(ring.First(), std::uint64_t(5));
    }

    // A frame that dropped out of the last Capacity() is still held until its
    // slot is taken, a tenth of the capacity later, so that a reader a batch
    // behind finds it; never another frame in its place.
    void ringHoldsRecentlyDroppedFrames_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("appended");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<bool>("held");
        QTest::newRow("kept") << 10 << 5 << false << 0 << true;
        QTest::newRow("newest") << 10 << 5 << false << 4 << true;
        QTest::newRow("not yet come") << 10 << 5 << false << 5 << false;
        // Capacity 10 behaves as 11 slots, 10 and a tenth: frame 10, the eleventh, takes the last
        // one, and frame 11 in the next row is the one that replaces frame 0.
        QTest::newRow("dropped, slot still free") << 10 << 11 << false << 0 << true;
        QTest::newRow("dropped, slot taken") << 10 << 12 << false << 0 << false;
        QTest::newRow("next oldest still held") << 10 << 12 << false << 1 << true;
        QTest::newRow("cleared") << 10 << 5 << true << 4 << false;
        // A tenth of 1 rounds down to 0, so there is no spare slot and frame 1 replaces frame 0 at
        // once.
        QTest::newRow("capacity one holds one") << 1 << 2 << false << 0 << false;
        QTest::newRow("capacity one, newest") << 1 << 2 << false << 1 << true;
        QTest::newRow("full size, a tenth behind") << 10000 << 11000 << false << 0 << true;
        QTest::newRow("full size, past the tenth") << 10000 << 11001 << false << 0 << false;
    }

    void ringHoldsRecentlyDroppedFrames()
    {
        QFETCH(int, capacity);
        QFETCH(int, appended);
        QFETCH(bool, cleared);
        QFETCH(int, sequence);
        QFETCH(bool, held);
        // Each frame carries its own number as text, so a frame read from the wrong slot shows up
        // as a mismatch.
        const auto bytesOf = [](std::uint64_t s) { return QByteArray::number(static_cast<qulonglong>(s)); };
        TrafficRing ring(static_cast<std::size_t>(capacity));
        for (int i = 0; i < appended; ++i) {
            TrafficFrame frame;
            frame.bytes = bytesOf(static_cast<std::uint64_t>(i));
            ring.Append(frame);
        }
        if (cleared)
            ring.Clear();
        // Frames held beyond the capacity do not count towards the size.
        QVERIFY(ring.Size() <= ring.Capacity());
        const auto s = static_cast<std::uint64_t>(sequence);
        QCOMPARE(ring.Holds(s), held);
        // The bytes are read only for a frame that is held; the other rows end with the check
        // above.
        if (held)
            QCOMPARE(ring.At(s).bytes, bytesOf(s));
    }

    // The ring keeps the bytes, never the buffer they came in.
    void framesKeepOnlyTheirBytes()
    {
        LineMonitor monitor = FixedMonitor();
        QByteArray reply = pollReply;
        // Gives the array its own buffer of at least 16 KB for a few bytes. QByteArray copies
        // share their buffer, so a ring that merely copied it would keep the whole of it alive.
        reply.reserve(16384);
        QByteArray stale = pollReply.left(3);
        stale.reserve(16384);
        ExchangeRecord record = Exchange(poll, reply);
        record.discarded = stale;
        monitor.Record(record);
        const TrafficRing& ring = monitor.Traffic();
        QCOMPARE(ring.Size(), std::size_t(3));
        // The limit of 256 is far above what these short frames need and far below the reserved
        // size, so it does not depend on how the allocator rounds.
        for (std::uint64_t s = ring.First(); s < ring.Next(); ++s)
            QVERIFY2(ring.At(s).bytes.capacity() < 256,
                     qPrintable(QString::number(ring.At(s).bytes.capacity())));
        QCOMPARE(ring.At(2).bytes, pollReply);
        QCOMPARE(ring.At(0).bytes, pollReply.left(3));
    }

    void countsNeverWrapAtThirtyTwoBits()
    {
        LineCounters counters;
        counters.requests = 0xFFFFFFFFULL;
        counters.good = 0xFFFFFFFFULL;
        Verdict good;
        good.kind = VerdictKind::Good;
        counters.Count(good);
        // One more than 0xFFFFFFFF; a 32-bit counter would be back at 0.
        QCOMPARE(counters.requests, 0x100000000ULL);
        QCOMPARE(counters.good, 0x100000000ULL);
    }

    void csvRows_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("rows");
        // Formatted from local time as the test runs, so the expected rows hold in any time zone.
        const QByteArray time = QDateTime::fromMSecsSinceEpoch(WallNow - 1)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                    .toUtf8();
        // clang-format off
        QTest::newRow("answered") << poll << Hex("02 83 02 30 F1") << time + ",发,8, 02 03 00 00 00 10 44 35,,\r\n" + time + ",收,5, 02 83 02 30 F1,异常应答 02：非法数据地址,12.3\r\n";
        // The verdict stands on the sent row and the response time stays empty, as there is no
        // reply to time.
        QTest::newRow("unanswered") << poll << QByteArray() << time + ",发,8, 02 03 00 00 00 10 44 35,无应答,\r\n";
        // clang-format on
    }
    void csvRows()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, rows);
        LineMonitor monitor = FixedMonitor();
        // The response takes 13,345 - 1,000 = 12,345 us, shown as 12.3 ms. Writing and last byte
        // both lie 1,000 us before the end, so the two rows share one time text.
        monitor.Record(Exchange(
            request, reply,
            {{}, MonotonicNow - 1000, MonotonicNow - 13'345, MonotonicNow - 2000, MonotonicNow - 1000}));
        QByteArray csv;
        for (std::uint64_t s = monitor.Traffic().First(); s < monitor.Traffic().Next(); ++s)
            csv += TrafficCsvRow(monitor.Traffic().At(s));
        // Compared as text so that a mismatch prints readable characters instead of escaped bytes.
        QCOMPARE(QString::fromUtf8(csv), QString::fromUtf8(rows));
        QCOMPARE(TrafficCsvHeader(), QByteArray("time,direction,length,bytes,verdict,response_ms\r\n"));
    }

    void csvQuotesFieldsThatNeedIt()
    {
        TrafficFrame frame;
        frame.direction = Direction::Received;
        frame.bytes = Hex("02");
        frame.verdict = Verdict{VerdictKind::Short, 1, 37, 0, 0, 0};
        // The verdict's own text has no comma; a quote or comma in a field must not split the row.
        const QByteArray row = TrafficCsvRow(frame);
        // Five commas separate the six columns named in the header; a sixth would mean that a
        // field had split the row.
        QCOMPARE(row.count(','), 5);
        QVERIFY(row.endsWith("\r\n"));
        QVERIFY(row.contains(",不完整：收到 1 字节，应为 37 字节,"));
    }
};

// Runs without an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestLineMonitor)
#include "test_line_monitor.moc"
