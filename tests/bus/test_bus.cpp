/*
 * Checks how the station list is read, when silent stations are tried again, how long a poll must
 * take on the line, and what an adapter's latency timer says. Nothing here needs hardware or real
 * waiting: the schedule is told the time as an argument, and the timer reader is given a temporary
 * folder as the root of its tree. The table-driven tests run once for each row that the slot with
 * the same name plus _data adds. The class holds no fields, so every test builds what it uses.
 */
#include "TestFiles.h"
#include "bus/LatencyTimer.h"
#include "bus/LineFloor.h"
#include "bus/StationList.h"
#include "bus/StationSchedule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using Addresses = QList<int>;

// Qt Test pairs a slot with its _data slot by name, so both must be renamed together or the test
// loses its rows.
class TestBus : public QObject {
    Q_OBJECT

private slots:
    void stationList_data();
    void stationList();
    void stationListOfFolder();
    void manyBadLinesMakeOneBoundedMessage();

    void deadAfterThreeMissesRetriedEveryTenSeconds();
    void answerBringsADeadStationBack();
    void probesTakeTurns();
    void newListKeepsTheStateOfKeptStations();

    void floor_data();
    void floor();
    void turnaround_data();
    void turnaround();

    void latencyTimer_data();
    void latencyTimer();
    void latencyTimerThroughALink();
};

void TestBus::stationList_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Addresses>("addresses");
    QTest::addColumn<QStringList>("names");
    // Lines are counted from 1. A bad line costs just itself: the good lines around it are still
    // expected in the other columns.
    QTest::addColumn<QList<int>>("badLines"); // each named in the message

    QTest::newRow("two stations") << QByteArray("2,\"炉 1\"\r\n5,\"炉 2\"\r\n") << Addresses{2, 5}
                                  << QStringList{"炉 1", "炉 2"} << QList<int>{};
    QTest::newRow("LF and no last line end") << QByteArray("9,\"a\"\n1,\"b\"") << Addresses{9, 1}
                                             << QStringList{"a", "b"} << QList<int>{};
    QTest::newRow("blank lines passed over") << QByteArray("\r\n  \r\n7,\"a\"\r\n\r\n") << Addresses{7}
                                             << QStringList{"a"} << QList<int>{};
    QTest::newRow("empty name") << QByteArray("3,\"\"\r\n") << Addresses{3} << QStringList{""} << QList<int>{};
    QTest::newRow("blanks around the address") << QByteArray(" 12 ,\"a\"\r\n") << Addresses{12}
                                               << QStringList{"a"} << QList<int>{};
    QTest::newRow("highest and lowest") << QByteArray("1,\"a\"\r\n247,\"b\"\r\n") << Addresses{1, 247}
                                        << QStringList{"a", "b"} << QList<int>{};
    // Address 0 is the Modbus broadcast address, which no station answers, so it can't be listed.
    // With the row above and the row below it pins the range to 1..247.
    QTest::newRow("broadcast address") << QByteArray("0,\"a\"\r\n2,\"b\"\r\n") << Addresses{2}
                                       << QStringList{"b"} << QList<int>{1};
    QTest::newRow("reserved address") << QByteArray("2,\"b\"\r\n248,\"a\"\r\n") << Addresses{2}
                                      << QStringList{"b"} << QList<int>{2};
    // 99999999999 doesn't fit in 32 bits. It has to be reported as a bad line, not wrapped round
    // to some other address.
    QTest::newRow("huge address") << QByteArray("99999999999,\"a\"\r\n") << Addresses{} << QStringList{}
                                  << QList<int>{1};
    QTest::newRow("negative") << QByteArray("-2,\"a\"\r\n") << Addresses{} << QStringList{} << QList<int>{1};
    QTest::newRow("not a number") << QByteArray("x,\"a\"\r\n4,\"b\"\r\n") << Addresses{4} << QStringList{"b"}
                                  << QList<int>{1};
    QTest::newRow("fraction") << QByteArray("2.5,\"a\"\r\n") << Addresses{} << QStringList{} << QList<int>{1};
    QTest::newRow("name missing") << QByteArray("2\r\n3,\"c\"\r\n") << Addresses{3} << QStringList{"c"}
                                  << QList<int>{1};
    QTest::newRow("three fields") << QByteArray("2,\"a\",\"b\"\r\n") << Addresses{} << QStringList{}
                                  << QList<int>{1};
    QTest::newRow("stray quote keeps to its line")
        << QByteArray("2,\"a\r\n3,\"c\"\r\n") << Addresses{3} << QStringList{"c"} << QList<int>{1};
    QTest::newRow("listed twice keeps the first")
        << QByteArray("2,\"a\"\r\n3,\"b\"\r\n2,\"c\"\r\n") << Addresses{2, 3} << QStringList{"a", "b"}
        << QList<int>{3};
    // The length is given because the constructor would otherwise stop at the NUL: 7 bytes in the
    // first line and 8 in the second make 15.
    QTest::newRow("NUL") << QByteArray("2,\"a\"\r\n3,\"b\0\"\r\n", 15) << Addresses{2} << QStringList{"a"}
                         << QList<int>{2};
    // The bytes FF and FE can't occur in UTF-8, so the name can't be decoded.
    QTest::newRow("not text") << QByteArray("2,\"\xff\xfe\"\r\n3,\"b\"\r\n") << Addresses{3} << QStringList{"b"}
                              << QList<int>{1};
    QTest::newRow("line too long") << (QByteArray("2,\"") + QByteArray(5000, 'a') + "\"\r\n3,\"b\"\r\n")
                                   << Addresses{3} << QStringList{"b"} << QList<int>{1};
    QTest::newRow("empty file") << QByteArray() << Addresses{} << QStringList{} << QList<int>{};
}

void TestBus::stationList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Addresses, addresses);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, badLines);

    const StationList list = ParseStationList(bytes);
    Addresses read;
    QStringList readNames;
    for (const StationEntry& station : list.stations) {
        read.append(station.address);
        readNames.append(station.name);
    }
    QCOMPARE(read, addresses);
    QCOMPARE(readNames, names);
    // An error does not empty the list. Both come back together, and the error is there exactly
    // when the row names a bad line.
    QCOMPARE(list.error.has_value(), !badLines.isEmpty());
    if (list.error) {
        QCOMPARE(list.error->file, StationsSetFile);
        for (const int line : badLines)
            QVERIFY2(list.error->problem.contains(QStringLiteral("第 %1 行").arg(line)), qPrintable(list.error->problem));
        // The message has one text line for each bad line, parted by line feeds: one bad line
        // gives 0 line feeds, and 0 + 1 = 1. This holds for the short lists here; a long one is
        // cut, as manyBadLinesMakeOneBoundedMessage checks.
        QCOMPARE(list.error->problem.count(u'\n') + 1, badLines.size());
    }
}

void TestBus::stationListOfFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A folder without the file is an ordinary case: no stations and no error.
    const StationList missing = ReadStationList(folder.path());
    QVERIFY(missing.stations.isEmpty());
    QVERIFY(!missing.error);

    QVERIFY(WriteFile(folder.filePath(StationsSetFile), "2,\"a\"\r\n5,\"b\"\r\n"));
    const StationList read = ReadStationList(folder.path());
    QCOMPARE(read.stations.size(), 2);
    // The last value is the line the entry came from, here the second.
    QCOMPARE(read.stations[1], (StationEntry{5, QStringLiteral("b"), 2}));

    QVERIFY(QFile::remove(folder.filePath(StationsSetFile)));
    // A folder under the file's name exists but can't be read as a file. That must give an error,
    // unlike a missing file, and it does so whatever rights the test runs with.
    QVERIFY(QDir(folder.path()).mkdir(StationsSetFile));
    const StationList folderInstead = ReadStationList(folder.path());
    QVERIFY(folderInstead.stations.isEmpty());
    QVERIFY(folderInstead.error);
}

void TestBus::manyBadLinesMakeOneBoundedMessage()
{
    QByteArray bytes;
    for (int line = 0; line < 1000; ++line)
        bytes += "x,\"a\"\r\n";
    bytes += "4,\"ok\"\r\n";
    const StationList list = ParseStationList(bytes);
    QCOMPARE(list.stations.size(), 1);
    QVERIFY(list.error);
    // Six line feeds make seven lines of text at most, however many lines are bad.
    QVERIFY(list.error->problem.count(u'\n') <= 6);
    // Five of the 1000 bad lines are named and 1000 - 5 = 995 are given as a number.
    QVERIFY(list.error->problem.contains(QStringLiteral("995")));
}

void TestBus::deadAfterThreeMissesRetriedEveryTenSeconds()
{
    StationSchedule schedule({2, 5, 9});
    std::int64_t now = 1'000'000;
    // Never heard yet: all three are probed in turn; 2 and 9 answer and are live from then on.
    QCOMPARE(schedule.Live(), (QList<std::uint8_t>{}));
    // Probes takes the time because a dead station is left out until its retry is due. Stations
    // not heard yet are due at once.
    QCOMPARE(schedule.Probes(now), (QList<std::uint8_t>{2, 5, 9}));
    schedule.Answered(2);
    schedule.Missed(5, now);
    schedule.Answered(9);
    // The miss above was the first, so the count goes on from 2. Station 5 is probed in every
    // round, 30 ms apart, and must not be dead before the last of these misses is marked.
    for (int miss = 2; miss <= StationSchedule::MissesToDead; ++miss) {
        now += 30'000;
        QCOMPARE(schedule.Live(), (QList<std::uint8_t>{2, 9}));
        QCOMPARE(schedule.Probes(now), (QList<std::uint8_t>{5}));
        QVERIFY(!schedule.Dead(5));
        schedule.Missed(5, now);
    }
    QVERIFY(schedule.Dead(5));
    // now is still the moment of the miss that made the station dead, and the ten seconds run from
    // there. With three misses that is 1,000,000 + 2 * 30,000 = 1,060,000 us.
    const std::int64_t lastTry = now;
    QCOMPARE(schedule.Live(), (QList<std::uint8_t>{2, 9}));
    QCOMPARE(schedule.Probes(now), (QList<std::uint8_t>{}));
    // One microsecond short of the retry time gives nothing; the exact moment, in the next line,
    // gives the station.
    QCOMPARE(schedule.Probes(lastTry + StationSchedule::DeadRetryMicros - 1), (QList<std::uint8_t>{}));
    QCOMPARE(schedule.Probes(lastTry + StationSchedule::DeadRetryMicros), (QList<std::uint8_t>{5}));

    // A retry that fails waits ten seconds from itself.
    const std::int64_t retry = lastTry + StationSchedule::DeadRetryMicros;
    // The failed retry restarts the wait. If the wait still ran from lastTry, station 5 would be
    // due in every round from now on and cost a timeout each time.
    schedule.Missed(5, retry);
    QVERIFY(schedule.Dead(5));
    QCOMPARE(schedule.Probes(retry + 1), (QList<std::uint8_t>{}));
    QCOMPARE(schedule.Probes(retry + StationSchedule::DeadRetryMicros), (QList<std::uint8_t>{5}));
}

void TestBus::answerBringsADeadStationBack()
{
    StationSchedule schedule({2, 5});
    schedule.Answered(2);
    // Five misses are more than it takes to be dead. One answer must clear them all, not just take
    // one off.
    for (int miss = 0; miss < 5; ++miss)
        schedule.Missed(5, 0);
    QVERIFY(schedule.Dead(5));
    schedule.Answered(5);
    QVERIFY(!schedule.Dead(5));
    QCOMPARE(schedule.MissesInARow(5), 0);
    QCOMPARE(schedule.Live(), (QList<std::uint8_t>{2, 5}));
    // Two misses after an answer are not yet three in a row: still read in every round.
    schedule.Missed(5, 2);
    schedule.Missed(5, 3);
    QCOMPARE(schedule.Live(), (QList<std::uint8_t>{2, 5}));
    // Station 5 is read as a live station, so it must not be probed as well in the same round.
    QCOMPARE(schedule.Probes(4), (QList<std::uint8_t>{}));
}

void TestBus::probesTakeTurns()
{
    StationSchedule schedule({1, 2, 3, 4, 5});
    // Each round's probes start after the last station probed; a live one is left out.
    QCOMPARE(schedule.Probes(0), (QList<std::uint8_t>{1, 2, 3, 4, 5}));
    schedule.Missed(1, 0);
    // The turn moves when a result is marked, not when Probes is called: the call above returned
    // all five, yet the next list starts after station 1, the one station marked so far.
    QCOMPARE(schedule.Probes(0), (QList<std::uint8_t>{2, 3, 4, 5, 1}));
    schedule.Answered(2);
    QCOMPARE(schedule.Probes(0), (QList<std::uint8_t>{3, 4, 5, 1}));
    schedule.Answered(3);
    schedule.Missed(4, 0);
    // Station 4 was marked last, so the order is 5, 1, 2, 3, 4; stations 2 and 3 are live and drop
    // out, which leaves 5, 1, 4.
    QCOMPARE(schedule.Probes(0), (QList<std::uint8_t>{5, 1, 4}));
    // Reading a live station moves nothing.
    schedule.Missed(3, 0);
    // Station 3 is live, so its miss came from a normal read. Had it moved the turn, the list
    // would start with 4.
    QCOMPARE(schedule.Probes(0), (QList<std::uint8_t>{5, 1, 4}));
}

void TestBus::newListKeepsTheStateOfKeptStations()
{
    StationSchedule schedule({2, 5});
    for (int miss = 0; miss < StationSchedule::MissesToDead; ++miss) {
        schedule.Missed(2, 0);
        schedule.Missed(5, 0);
    }
    // Station 5 is in both lists and keeps its misses, 2 is dropped with its state, and 7 starts
    // as not heard yet.
    schedule.SetStations({5, 7});
    QVERIFY(schedule.Dead(5));
    QVERIFY(!schedule.Dead(2));
    // Station 5 is dead since time 0 and its retry is not due at 1, so the new station is the only
    // probe.
    QCOMPARE(schedule.Probes(1), (QList<std::uint8_t>{7}));
    schedule.Missed(2, 1); // no longer listed: nothing to mark
    QCOMPARE(schedule.MissesInARow(2), 0);
}

void TestBus::floor_data()
{
    QTest::addColumn<QString>("settings");
    // A Modbus read reply has 5 characters around the data and 2 for each register: 5 + 2 * 4 =
    // 13, and 37 in the 115200 row is 5 + 2 * 16.
    QTest::addColumn<int>("replyCharacters");
    QTest::addColumn<qint64>("turnaround");
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint64>("character");
    QTest::addColumn<qint64>("gap");
    QTest::addColumn<qint64>("total");

    // 11 bits at 9600: 1145.8 us a character; a frame's time is rounded up as a whole, the gap is
    // 3.5 characters of 1146 us.
    QTest::newRow("9600 8E1, 4 registers") << "9600,E,8,1" << 13 << qint64(0) << 11 << qint64(1146)
                                          << qint64(4011) << qint64(9167 + 14896 + 4011);
    // Start bit, 8 data bits and 2 stop bits make 11, as many as with a parity bit and 1 stop bit,
    // so all times match the row above.
    QTest::newRow("9600 8N2 as 8E1") << "9600,N,8,2" << 13 << qint64(0) << 11 << qint64(1146) << qint64(4011)
                                     << qint64(9167 + 14896 + 4011);
    // Without parity and with 1 stop bit a character has 10 bits: 80 bits for the request take
    // 8334 us, 130 for the reply 13542 us, and the gap is 3.5 * 1042 = 3647 us.
    QTest::newRow("9600 8N1 has 10 bits") << "9600,N,8,1" << 13 << qint64(0) << 10 << qint64(1042)
                                          << qint64(3647) << qint64(8334 + 13542 + 3647);
    QTest::newRow("with turnaround") << "9600,N,8,1" << 13 << qint64(5000) << 10 << qint64(1042) << qint64(3647)
                                     << qint64(8334 + 13542 + 3647 + 5000);
    // 19200 is the highest speed here whose gap is counted in characters: 3.5 * 573 = 2005.5,
    // rounded up to 2006 us.
    QTest::newRow("19200 still counts characters") << "19200,E,8,1" << 13 << qint64(0) << 11 << qint64(573)
                                                   << qint64(2006) << qint64(4584 + 7448 + 2006);
    // Above 19200 the gap is a fixed 1750 us, as the Modbus serial line rules advise. Counting
    // characters would give about 1005 us.
    QTest::newRow("38400 gap fixed") << "38400,E,8,1" << 13 << qint64(0) << 11 << qint64(287) << qint64(1750)
                                     << qint64(2292 + 3724 + 1750);
    QTest::newRow("115200 8N1") << "115200,N,8,1" << 37 << qint64(0) << 10 << qint64(87) << qint64(1750)
                                << qint64(695 + 3212 + 1750);
    // A negative turnaround counts as 0; otherwise the total would come out 40 us below what the
    // wire needs.
    QTest::newRow("turnaround below 0 is none") << "115200,N,8,1" << 13 << qint64(-40) << 10 << qint64(87)
                                                << qint64(1750) << qint64(695 + 1129 + 1750);
}

void TestBus::floor()
{
    QFETCH(QString, settings);
    QFETCH(int, replyCharacters);
    QFETCH(qint64, turnaround);
    QFETCH(int, bits);
    QFETCH(qint64, character);
    QFETCH(qint64, gap);
    QFETCH(qint64, total);

    const std::optional<LineSettings> line = ParseLineSettings(settings);
    QVERIFY(line);
    // The 8 is the length of a read request: station, function, two bytes each for first register
    // and count, and two for the check value.
    const PollFloor floor = FloorOf(*line, 8, replyCharacters, turnaround);
    QCOMPARE(floor.bitsPerCharacter, bits);
    QCOMPARE(floor.characterMicros, character);
    QCOMPARE(floor.gapMicros, gap);
    QCOMPARE(floor.TotalMicros(), total);
    QCOMPARE(floor.PollsPerSecond(), 1e6 / static_cast<double>(total));
    // The wait for a reply has to be longer than the time the bytes and the gap take. Otherwise a
    // station that answers correctly would be taken for silent.
    QVERIFY(ReplyWaitOf(*line, 8, replyCharacters) > floor.requestMicros + floor.replyMicros + floor.gapMicros);
}

void TestBus::turnaround_data()
{
    QTest::addColumn<qint64>("response");
    QTest::addColumn<qint64>("expected"); // -1: none

    // 13 characters of 10 bits at 9600: 13542 us on the wire.
    QTest::newRow("reply and turnaround") << qint64(13542 + 2500) << qint64(2500);
    // A response that took just the wire time leaves nothing to measure, so the result is none and
    // not 0.
    QTest::newRow("no more than the wire") << qint64(13542) << qint64(-1);
    // 9000 us is less than the 13542 us the reply needs on the wire, so the measured moments can't
    // be right and no negative turnaround may come out.
    QTest::newRow("moments too coarse") << qint64(9000) << qint64(-1);
}

void TestBus::turnaround()
{
    QFETCH(qint64, response);
    QFETCH(qint64, expected);
    const std::optional<std::int64_t> turnaround = TurnaroundOf(response, 13, *ParseLineSettings("9600,N,8,1"));
    QCOMPARE(turnaround.value_or(-1), expected);
}

void TestBus::latencyTimer_data()
{
    QTest::addColumn<QByteArray>("content"); // "<none>": no such file
    QTest::addColumn<int>("ms");             // -1: none
    QTest::addColumn<bool>("problem");

    QTest::newRow("FTDI default") << QByteArray("16\n") << 16 << false;
    QTest::newRow("set to 1") << QByteArray("1\n") << 1 << false;
    QTest::newRow("no line end") << QByteArray("2") << 2 << false;
    // No file means there is no timer to read, which is no problem. The rows below, whose file is
    // there but holds no usable number, do report one.
    QTest::newRow("no adapter") << QByteArray("<none>") << -1 << false;
    QTest::newRow("empty") << QByteArray("") << -1 << true;
    QTest::newRow("not a number") << QByteArray("fast\n") << -1 << true;
    QTest::newRow("negative") << QByteArray("-1\n") << -1 << true;
    // 256 is the first number that doesn't fit in a byte.
    QTest::newRow("beyond a byte") << QByteArray("256\n") << -1 << true;
    QTest::newRow("long") << QByteArray(4096, '1') << -1 << true;
    // The length is given so that the zero byte at the end belongs to the content.
    QTest::newRow("binary") << QByteArray("\x01\xff\x00", 3) << -1 << true;
}

void TestBus::latencyTimer()
{
    QFETCH(QByteArray, content);
    QFETCH(int, ms);
    QFETCH(bool, problem);

    QTemporaryDir sys;
    QVERIFY(sys.isValid());
    const QString folder = sys.filePath(QStringLiteral("bus/usb-serial/devices/ttyUSB0"));
    QVERIFY(QDir().mkpath(folder));
    if (content != "<none>")
        QVERIFY(WriteFile(folder + QStringLiteral("/latency_timer"), content));

    const LatencyTimer timer = ReadLatencyTimer(sys.path(), QStringLiteral("/dev/ttyUSB0"));
    // The path is filled in even when the file is missing or bad, so a message can name it.
    QCOMPARE(timer.file, folder + QStringLiteral("/latency_timer"));
    QCOMPARE(timer.ms.value_or(-1), ms);
    QCOMPARE(timer.problem.has_value(), problem);
}

void TestBus::latencyTimerThroughALink()
{
    QTemporaryDir sys;
    QTemporaryDir dev;
    QVERIFY(sys.isValid() && dev.isValid());
    const QString folder = sys.filePath(QStringLiteral("bus/usb-serial/devices/ttyUSB3"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + QStringLiteral("/latency_timer"), "16\n"));
    // An empty file takes the place of the device node: the link needs an existing target to
    // resolve to.
    QVERIFY(WriteFile(dev.filePath(QStringLiteral("ttyUSB3")), ""));
    const QString byId = dev.filePath(QStringLiteral("usb-FTDI_FT232R_A1-if00-port0"));
    QVERIFY(QFile::link(dev.filePath(QStringLiteral("ttyUSB3")), byId));

    // The link's own name has no folder under sys. The 16 can be found only by following the link
    // to ttyUSB3 first.
    QCOMPARE(ReadLatencyTimer(sys.path(), byId).ms.value_or(-1), 16);
    // A port that is no USB adapter has no such folder.
    const LatencyTimer uart = ReadLatencyTimer(sys.path(), QStringLiteral("/dev/ttyS0"));
    QVERIFY(!uart.ms);
    QVERIFY(!uart.problem);
    // With one timer period for each exchange, 1000 ms / 16 ms = 62.5 exchanges a second at most.
    QCOMPARE(ExchangesCappedByLatency(16), 62.5);
}

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestBus)
#include "test_bus.moc"
