/*
 * Checks the arithmetic that turns a serial line's speed and character format into microseconds:
 * bits per character, the time for a run of characters, the silent gap between frames and the
 * whole wait for a reply. The rows hold expected numbers worked out beforehand, and the wait is
 * compared next to the parts it is summed from, so a wrong part can be told from a wrong sum.
 * Speeds and counts that describe no transmission have a table of their own.
 */
#include "codec/LineTiming.h"

#include <QtTest>

// The times are constant expressions.
static_assert(ReplyWaitMicros(9600, 11, 8, 37) == 75574);

class TestLineTiming : public QObject {
    Q_OBJECT

private slots:
    void characterBits_data()
    {
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<bool>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("bits");
        QTest::newRow("8N1") << 8 << false << 1 << 10;
        QTest::newRow("8E1") << 8 << true << 1 << 11;
        QTest::newRow("8N2") << 8 << false << 2 << 11;
        QTest::newRow("7E1") << 7 << true << 1 << 10;
    }
    void characterBits()
    {
        QFETCH(int, dataBits);
        QFETCH(bool, parity);
        QFETCH(int, stopBits);
        QFETCH(int, bits);
        QCOMPARE(CharacterBits(dataBits, parity, stopBits), bits);
    }

    // A request of 8 characters and the longest reply of this model: 16
    // registers, 37 characters.
    void replyWait_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("bits");
        QTest::addColumn<qint64>("request");
        QTest::addColumn<qint64>("reply");
        QTest::addColumn<qint64>("gap");
        QTest::addColumn<qint64>("wait");
        // The wait adds request, reply, gap and a turnaround of 20000: 66667 + 308334 + 29169 +
        // 20000 = 424170. A run of characters is rounded up once, at its end, but the gap rounds
        // the single character up first: 10 bits at 1200 take 8334, and 3.5 times that is 29169.
        QTest::newRow("1200, 8N1") << 1200 << 10 << qint64(66667) << qint64(308334) << qint64(29169) << qint64(424170);
        QTest::newRow("9600, 8N1") << 9600 << 10 << qint64(8334) << qint64(38542) << qint64(3647) << qint64(70523);
        QTest::newRow("9600, 8E1") << 9600 << 11 << qint64(9167) << qint64(42396) << qint64(4011) << qint64(75574);
        QTest::newRow("19200, 8E1, last speed with a gap of its own") << 19200 << 11 << qint64(4584) << qint64(21198) << qint64(2006) << qint64(47788);
        // Three and a half characters would last less than 1000 µs here, so the gap expected is
        // the fixed 1750.
        QTest::newRow("38400, 8N1, fixed gap") << 38400 << 10 << qint64(2084) << qint64(9636) << qint64(1750) << qint64(33470);
        QTest::newRow("115200, 8N2") << 115200 << 11 << qint64(764) << qint64(3533) << qint64(1750) << qint64(26047);
    }
    void replyWait()
    {
        QFETCH(int, baud);
        QFETCH(int, bits);
        QFETCH(qint64, request);
        QFETCH(qint64, reply);
        QFETCH(qint64, gap);
        QFETCH(qint64, wait);
        QCOMPARE(CharactersMicros(baud, bits, 8), request);
        QCOMPARE(CharactersMicros(baud, bits, 37), reply);
        QCOMPARE(FrameGapMicros(baud, bits), gap);
        QCOMPARE(ReplyWaitMicros(baud, bits, 8, 37), wait);
        // The turnaround is the caller's to choose.
        QCOMPARE(ReplyWaitMicros(baud, bits, 8, 37, 0), wait - TurnaroundMicros);
    }

    void elevenBitGapIsTheMainWindowsGap_data()
    {
        QTest::addColumn<int>("baud");
        for (int baud : {1200, 2400, 4800, 9600, 19200, 38400, 115200})
            QTest::addRow("%d", baud) << baud;
    }
    void elevenBitGapIsTheMainWindowsGap()
    {
        QFETCH(int, baud);
        // The overload without a bit count has to assume 11 bits, at speeds on either side of the
        // fixed gap.
        QCOMPARE(FrameGapMicros(baud, 11), FrameGapMicros(baud));
    }

    void noLineNoTime_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("characters");
        // The speed is a divisor, so 0 has to be caught before the division.
        QTest::newRow("speed 0") << 0 << 11 << 8;
        QTest::newRow("negative speed") << -9600 << 11 << 8;
        QTest::newRow("no bits") << 9600 << 0 << 8;
        QTest::newRow("no characters") << 9600 << 11 << 0;
    }
    void noLineNoTime()
    {
        QFETCH(int, baud);
        QFETCH(int, bits);
        QFETCH(int, characters);
        QCOMPARE(CharactersMicros(baud, bits, characters), 0);
    }
};

QTEST_GUILESS_MAIN(TestLineTiming)
#include "test_line_timing.moc"
