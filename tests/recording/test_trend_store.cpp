/*
 * Checks the store of recent polls and the lines drawn from it. The first cases add registers poll
 * by poll and look at what is kept: the value of each channel, the bounds in time and number, the
 * order of times and the lookup of the nearest point. The later ones pass a filled store to
 * TrendLines with a channel, a time range and a number of columns, and check that gaps break the
 * line and that reducing the points loses neither peaks nor ends.
 */
#include "recording/TrendStore.h"

#include <QtTest>

#include <algorithm>

namespace {

constexpr std::int64_t T0 = 1'798'675'200'000; // 2027-01-01 00:00 UTC

TileRegisters All(std::uint16_t v)
{
    return {v, v, v, v};
}

} // namespace

class TestTrendStore : public QObject {
    Q_OBJECT

private slots:
    void keepsTheValueAsTheTileShowsIt_data()
    {
        QTest::addColumn<int>("raw"); // -1: did not arrive
        QTest::addColumn<int>("kept");
        QTest::newRow("value") << 1234 << 1234;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("65535 shows as 00.00") << 65535 << 0;
        QTest::newRow("65534") << 65534 << 65534;
        QTest::newRow("did not arrive") << -1 << int(TrendStore::NoValue);
    }
    void keepsTheValueAsTheTileShowsIt()
    {
        QFETCH(int, raw);
        QFETCH(int, kept);
        TrendStore store;
        TileRegisters r;
        // For -1 register 1 stays unset, which is how a value that did not arrive looks. Register
        // 0 is unset in each row, so the last check shows that a value does not spill into the
        // neighbouring channel.
        if (raw >= 0)
            r[1] = static_cast<std::uint16_t>(raw);
        store.Add(T0, r);
        QCOMPARE(int(store.Newest().values[1]), kept);
        QCOMPARE(store.Newest().values[0], TrendStore::NoValue);
    }

    void boundedByTimeAndByNumber_data()
    {
        QTest::addColumn<qint64>("keepMs");
        QTest::addColumn<int>("maxPoints");
        QTest::addColumn<int>("polls");
        QTest::addColumn<int>("everyMs");
        QTest::addColumn<int>("kept");
        QTest::newRow("within time") << qint64(10'000) << 1000 << 10 << 1000 << 10;
        // The newest poll is at 29 s and the limit is 10 s, so the polls from 19 s to 29 s stay. A
        // poll exactly keepMs old is kept, which makes 11 and not 10.
        QTest::newRow("older than keepMs goes") << qint64(10'000) << 1000 << 30 << 1000 << 11;
        // All 100 polls span less than 10 s and are well within the time limit, so here the number
        // alone decides.
        QTest::newRow("number bound") << qint64(10'000'000) << 25 << 100 << 100 << 25;
        // One more than the 86,400 seconds of a day, for the same reason as the 11 above.
        // DayOfPolls must leave room for it.
        QTest::newRow("a day at 1 s") << qint64(TrendStore::DayMs) << int(TrendStore::DayOfPolls) << 90'000 << 1000 << 86'401;
    }
    void boundedByTimeAndByNumber()
    {
        QFETCH(qint64, keepMs);
        QFETCH(int, maxPoints);
        QFETCH(int, polls);
        QFETCH(int, everyMs);
        QFETCH(int, kept);
        TrendStore store(keepMs, static_cast<std::size_t>(maxPoints));
        // The modulo keeps the value within 16 bits when 90,000 polls are added; the values are
        // not checked here.
        for (int i = 0; i < polls; ++i)
            store.Add(T0 + std::int64_t{i} * everyMs, All(static_cast<std::uint16_t>(i % 60000)));
        QCOMPARE(int(store.Size()), kept);
        QCOMPARE(store.Newest().ms, T0 + std::int64_t{polls - 1} * everyMs);
        QVERIFY(store.Newest().ms - store.Oldest().ms <= keepMs);
    }

    void aClockSetBackKeepsTheOrder()
    {
        TrendStore store;
        store.Add(T0 + 5000, All(1));
        store.Add(T0, All(2)); // clock went back
        QCOMPARE(store.Size(), std::size_t{2});
        // The late poll is not dropped or sorted in: it takes the time of the poll before it.
        // Times therefore never fall from one index to the next, which a search by time such as
        // LowerBound relies on, and of two equal times it gives the first.
        QCOMPARE(store.At(1).ms, T0 + 5000);
        QCOMPARE(store.LowerBound(T0 + 5000), std::size_t{0});
    }

    void nearest_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<int>("index");
        QTest::newRow("before all") << qint64(T0 - 100) << 0;
        QTest::newRow("exact") << qint64(T0 + 1000) << 1;
        // The points are at 0, 1000, 2000 and 3000 ms from T0, so 1400 is 400 from index 1 and 600
        // from index 2.
        QTest::newRow("closer to the earlier") << qint64(T0 + 1400) << 1;
        QTest::newRow("closer to the later") << qint64(T0 + 1600) << 2;
        QTest::newRow("after all") << qint64(T0 + 99000) << 3;
    }
    void nearest()
    {
        QFETCH(qint64, at);
        QFETCH(int, index);
        TrendStore store;
        for (int i = 0; i < 4; ++i)
            store.Add(T0 + 1000 * i, All(static_cast<std::uint16_t>(i)));
        QCOMPARE(int(store.Nearest(at).value()), index);
        // An empty store has no nearest point and says so, instead of giving index 0.
        QVERIFY(!TrendStore().Nearest(at));
    }

    void fewPointsAreDrawnAsTheyAre()
    {
        TrendStore store;
        for (int i = 0; i < 10; ++i) {
            TileRegisters r = All(static_cast<std::uint16_t>(100 * i));
            if (i == 4)
                r[2].reset();
            store.Add(T0 + 1000 * i, r);
        }
        const QList<QList<QPointF>> all = TrendLines(store, 0, T0, T0 + 9000, 100);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].size(), 10);
        // Raw 300 is drawn as 3.0: y is the register divided by 100, x the time in ms.
        QCOMPARE(all[0][3], QPointF(double(T0 + 3000), 3.0));
        // The poll without a value breaks the line; nothing is drawn across it.
        const QList<QList<QPointF>> broken = TrendLines(store, 2, T0, T0 + 9000, 100);
        QCOMPARE(broken.size(), 2);
        QCOMPARE(broken[0].last().x(), double(T0 + 3000));
        QCOMPARE(broken[1].first().x(), double(T0 + 5000));
        // The points at 3000, 4000 and 5000 ms are in range, so a point exactly on the end counts.
        QCOMPARE(TrendLines(store, 0, T0 + 2500, T0 + 5000, 100).value(0).size(), 3);
        QVERIFY(TrendLines(store, 0, T0 + 20'000, T0 + 30'000, 100).isEmpty());
        // Channels run from 0 to 3, and one outside them gives no lines.
        QVERIFY(TrendLines(store, 4, T0, T0 + 9000, 100).isEmpty());
    }

    // Gaps as wide as a column or more show at any zoom; a reading between two gaps stays.
    void gapsOfReducedLines_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lines");
        QTest::newRow("drawn as they are") << 1000 << 3;
        QTest::newRow("reduced") << 50 << 3;
    }
    void gapsOfReducedLines()
    {
        QFETCH(int, columns);
        QFETCH(int, lines);
        TrendStore store;
        const int polls = 1000;
        // Polls 200 to 399 and 401 to 599 have no reply, with a single reading at 400. That leaves
        // three lines. At 50 columns a column covers about 20 polls, so each gap is some ten
        // columns wide.
        for (int i = 0; i < polls; ++i) {
            TileRegisters r = All(1000);
            // No reply for a fifth of the polls, twice, with one reading between.
            if ((i >= 200 && i < 400) || (i >= 401 && i < 600))
                r = {};
            store.Add(T0 + 1000 * i, r);
        }
        const QList<QList<QPointF>> drawn = TrendLines(store, 0, T0, T0 + 1000 * (polls - 1), columns);
        QCOMPARE(drawn.size(), lines);
        QVERIFY(drawn[0].last().x() < double(T0 + 1000 * 200));
        // A line of one point must survive the reduction, although its column otherwise holds
        // nothing.
        QCOMPARE(drawn[1], QList<QPointF>{QPointF(double(T0 + 1000 * 400), 10.0)});
        QVERIFY(drawn[2].first().x() >= double(T0 + 1000 * 600));
        QCOMPARE(drawn[2].last().x(), double(T0 + 1000 * (polls - 1)));
        for (const QList<QPointF>& line : drawn) {
            for (const QPointF& p : line)
                QCOMPARE(p.y(), 10.0); // never a zero where nothing arrived
        }
    }

    void manyPointsAreReducedKeepingEveryPeak()
    {
        TrendStore store;
        const int polls = 3600;
        for (int i = 0; i < polls; ++i) {
            // The usual values are drawn as 10.00 to 10.06, so the spike at 90.0 and the dip at
            // 0.05 are the only extremes, and averaging or skipping polls would lose them.
            std::uint16_t v = static_cast<std::uint16_t>(1000 + (i % 7));
            if (i == 1234)
                v = 9000; // a spike of one poll
            if (i == 2345)
                v = 5; // a dip of one poll
            store.Add(T0 + 1000 * i, All(v));
        }
        const int columns = 200;
        const QList<QList<QPointF>> lines = TrendLines(store, 1, T0, T0 + 1000 * (polls - 1), columns);
        QCOMPARE(lines.size(), 1);
        const QList<QPointF>& drawn = lines[0];
        // With 18 polls to a column, two points each can hold its lowest and highest value; one
        // more is allowed for the newest poll. That gives at most 401 points for 3600 polls.
        QVERIFY(drawn.size() <= 2 * columns + 1);
        QVERIFY(drawn.size() >= columns);
        const auto [low, high] = std::minmax_element(drawn.begin(), drawn.end(),
                                                     [](QPointF a, QPointF b) { return a.y() < b.y(); });
        QCOMPARE(high->y(), 90.0);
        QCOMPARE(high->x(), double(T0 + 1000 * 1234));
        QCOMPARE(low->y(), 0.05);
        QVERIFY(std::is_sorted(drawn.begin(), drawn.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); }));
        const double column = 1000.0 * polls / columns;
        QVERIFY(drawn.first().x() < double(T0) + column); // the line starts in the first column
        QCOMPARE(drawn.last().x(), double(T0 + 1000 * (polls - 1))); // and ends with the newest poll
    }
};

QTEST_GUILESS_MAIN(TestTrendStore)
#include "test_trend_store.moc"
