/*
 * Runs the simulated instrument as a process of its own and checks it from outside: the bytes on
 * its serial line, its event log, its error output, its exit code and the link it makes. The tests
 * on the line start a fresh instrument for each data row, so no written parameter or fault carries
 * over from one to the next. They send a request and compare the answer with frames spelled out in
 * hex or completed by Checked. The tests of the command line run the program directly and look at
 * how it ends.
 */
#include "RawMaster.h"
#include "SimProcess.h"
#include "WireBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Without drift the readings are exact, so whole replies can be compared byte for byte: 1234
// arrives as 04 D2 and 2345 as 09 29.
const QStringList fixedMeasure = {QStringLiteral("--no-drift"), QStringLiteral("--measure"),
                                  QStringLiteral("1234,2345,3456,4567")};

// Channel 0 parameters at station 2 and the reply with the default parameters.
const QByteArray readChannel0 = Hex("02 03 00 31 00 07 55 F4");
// The byte count 0E stands for 14 bytes, seven registers: 10000, 0, 0, 5000, 0, 1000 and 4. With
// three bytes in front and two of check value the reply is 19 bytes long, a length the wire time
// and the shortened replies below are worked out from.
const QByteArray channel0Defaults = Hex("02 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04 CE F0");

// Generous: the instrument answers within about 30 ms; a loaded machine may take longer.
constexpr int replyTimeout = 2000;
// How long a test listens to be sure that nothing comes.
constexpr int silenceWindow = 400;
// After a request that is not answered: libmodbus's 500 ms byte timeout and
// 100 ms pause, so that the next request is not taken as the rest of it.
constexpr int resyncWindow = 800;

// The frame with its CRC-16/MODBUS check value appended, computed apart from
// libmodbus.
QByteArray Checked(const QByteArray& frame)
{
    // The register starts with all bits set and shifts right; each time a 1 falls out at the low
    // end, 0xA001 is folded in.
    quint16 crc = 0xFFFF;
    for (const char byte : frame) {
        // Where char is signed, a byte such as D2 would widen to FFD2 and spoil the upper half of
        // crc; the cast keeps it at 00D2.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    QByteArray checked = frame;
    // The low byte goes first: a check value of 0xF455 is sent as 55 F4, as at the end of
    // readChannel0.
    checked.append(char(crc & 0xFF)).append(char(crc >> 8));
    return checked;
}

// Builds a function 3 request. The address is split into two bytes, high byte first, but the high
// byte of the count is fixed at 0, so count has to stay within 255. ReadRequest(2, 49, 7) gives
// the same bytes as readChannel0.
QByteArray ReadRequest(int station, int address, int count)
{
    QByteArray frame;
    for (const int byte : {station, 3, address >> 8, address & 0xFF, 0, count})
        frame.append(char(byte));
    return Checked(frame);
}

// A mixed line: instruments at 2, 5 and 9 (5 silent), another device at 7.
const QStringList mixedLine = {"--no-drift", "--station", "2,5,9", "--other-device", "7", "--silent-station", "5"};
// Their measurement replies, registers 0..3.
const QByteArray station2Readings = Checked(Hex("02 03 08 04 D2 09 29 0D 80 11 D7"));
// Each value is 20 above station 2's: 1254, 2365, 3476 and 4587.
const QByteArray station9Readings = Checked(Hex("09 03 08 04 E6 09 3D 0D 94 11 EB"));
// 0x1000 to 0x1003, far from the instruments' readings, so an answer from the wrong device cannot
// match.
const QByteArray otherDeviceReadings = Checked(Hex("07 03 08 10 00 10 01 10 02 10 03"));

// mbpoll's register lines: "[50]: \t1".
QList<int> MbpollValues(const QByteArray& output)
{
    // In multiline mode ^ and $ match at every line, so the other text in the output is passed
    // over. A line with anything but white space behind the number does not count as a value
    // either.
    QList<int> values;
    static const QRegularExpression line(QStringLiteral(R"(^\[\d+\]:\s+(-?\d+)\s*$)"),
                                         QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(QString::fromLocal8Bit(output)); match.hasNext();)
        values.append(match.next().captured(1).toInt());
    return values;
}

// How a program ended and what it printed. exitCode keeps its -1 when the program crashed or did
// not finish in time, so a comparison with 0, 1 or 2 fails then too.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end and collects both outputs, which suits only programs that stop by
// themselves within timeoutMs.
Run RunProgram(const QString& program, const QStringList& args, int timeoutMs = 10000)
{
    QProcess process;
    process.start(program, args);
    Run run;
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets the killed program go before the QProcess is destroyed. The text in
        // err then shows up in the message of the check that fails.
        process.kill();
        process.waitForFinished();
        run.err = "timed out";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace

// QtTest runs the private slots as tests, initTestCase ahead of them. A slot whose name ends in
// _data fills a table, and the slot of the same name without that ending runs once for each row,
// taking its values by column name with QFETCH.
class TestSim : public QObject {
    Q_OBJECT

private:
    // Path of the mbpoll program, empty when it was not found; the tests that need it then skip
    // instead of failing.
    QString mbpoll_;

    Run Mbpoll(const QStringList& args)
    {
        // The options that stay the same come first: RTU, station 2, 9600 baud, no parity and type
        // 4, the 16-bit holding registers. The caller adds the first register, the device and
        // either a count or the values to write.
        return RunProgram(mbpoll_,
                          QStringList{QStringLiteral("-m"), QStringLiteral("rtu"), QStringLiteral("-a"),
                                      QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("9600"),
                                      QStringLiteral("-P"), QStringLiteral("none"), QStringLiteral("-t"),
                                      QStringLiteral("4")} +
                              args);
    }

private slots:
    void initTestCase()
    {
        // A missing mbpoll is accepted here, but a missing instrument is not: when initTestCase
        // fails, QtTest runs none of the tests.
        mbpoll_ = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
        QVERIFY2(QFileInfo::exists(SimProcess::Program()), qPrintable(SimProcess::Program()));
    }

    void mbpollReadsTheMeasurementRegisters()
    {
        if (mbpoll_.isEmpty())
            QSKIP("mbpoll is not installed (scripts/deps installs it)");
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start(fixedMeasure, &error), qPrintable(error));
        // mbpoll counts registers from 1, so -r 1 is address 0 on the wire. -1 makes it poll once;
        // otherwise it would go on until RunProgram kills it.
        const Run run = Mbpoll({"-r", "1", "-c", "16", "-1", sim.DevicePath()});
        QVERIFY2(run.exitCode == 0, run.out + run.err);
        // The same sixteen registers stand as bytes in the first row of answersRequests_data: 210
        // is 00 D2, 2530 is 09 E2 and 2400 is 09 60.
        const QList<int> expected = {1234, 2345, 3456, 4567, 10000, 10000, 10000, 10000,
                                     0,    0,    0,    0,    0,     210,   2530,  2400};
        QCOMPARE(MbpollValues(run.out), expected);
    }

    void mbpollWritesParametersThatReadBack()
    {
        if (mbpoll_.isEmpty())
            QSKIP("mbpoll is not installed (scripts/deps installs it)");
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({}, &error), qPrintable(error));
        // Each value differs from channel 0's default in the same place, so a lost write cannot
        // pass as a good one.
        const QStringList values = {"12000", "100", "2000", "6000", "7", "900", "5"};
        const Run write = Mbpoll(QStringList{"-r", "50", sim.DevicePath()} + values);
        QVERIFY2(write.exitCode == 0, write.out + write.err);
        const Run read = Mbpoll({"-r", "50", "-c", "7", "-1", sim.DevicePath()});
        QVERIFY2(read.exitCode == 0, read.out + read.err);
        const QList<int> expected = {12000, 100, 2000, 6000, 7, 900, 5};
        QCOMPARE(MbpollValues(read.out), expected);
        // Function 16 arrived at address 49 with seven registers.
        const QList<SimEvent> events = sim.Events();
        QVERIFY(!events.isEmpty());
        // The write came before the read, so its request is the first event. The six bytes are
        // station, function, address (00 31 is 49) and count; the byte count and the values behind
        // them are left out of the comparison.
        QCOMPARE(events.first().bytes.left(6), Hex("02 10 00 31 00 07"));
    }

    void answersRequests_data()
    {
        // The map has registers 0 to 15 and 49 to 76, and the rows probe both sides of those
        // edges. A refusal repeats the function with 0x80 added and then gives a code: 01 for a
        // function not served, 02 for an address, 03 for a value. Function 3 refused for its
        // address is thus 83 02.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply"); // empty: no reply at all
        // clang-format off
        QTest::newRow("measurement poll, function 3") << Hex("02 03 00 00 00 10 44 35") << Hex("02 03 20 04 D2 09 29 0D 80 11 D7 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00 00 00 00 00 D2 09 E2 09 60 19 3B");
        // Only the function byte and the check value differ from the reply to function 3.
        QTest::newRow("measurement poll, function 4 reads the same map") << Hex("02 04 00 00 00 10 F1 F5") << Hex("02 04 20 04 D2 09 29 0D 80 11 D7 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00 00 00 00 00 D2 09 E2 09 60 18 38");
        QTest::newRow("parameters of channel 0") << readChannel0 << channel0Defaults;
        QTest::newRow("parameters of channel 0, function 4") << Hex("02 04 00 31 00 07 E0 34") << Hex("02 04 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04 8C C2");
        QTest::newRow("gap after the measurements") << Hex("02 03 00 10 00 01 85 FC") << Hex("02 83 02 30 F1");
        // Register 15 exists and 16 does not; one missing register refuses the whole read, and no
        // partial reply comes.
        QTest::newRow("across the end of the measurements") << Hex("02 03 00 0F 00 02 F4 3B") << Hex("02 83 02 30 F1");
        QTest::newRow("just before the parameters") << Hex("02 03 00 30 00 01 84 36") << Hex("02 83 02 30 F1");
        QTest::newRow("after the parameters") << Hex("02 03 00 4D 00 01 14 2E") << Hex("02 83 02 30 F1");
        // 4D is 77 registers, 0 to 76. Both ends exist, but the range runs across the gap from 16
        // to 48.
        QTest::newRow("more than the map") << Hex("02 03 00 00 00 4D 85 CC") << Hex("02 83 02 30 F1");
        QTest::newRow("write to a measurement register") << Hex("02 10 00 00 00 01 02 00 05 72 A3") << Hex("02 90 02 3D C1");
        // Starts at 76, the last parameter, and runs on to 77, which is outside the map.
        QTest::newRow("write across the end of the parameters") << Hex("02 10 00 4C 00 02 04 00 01 00 02 28 8F") << Hex("02 90 02 3D C1");
        QTest::newRow("function 6 is not served") << Hex("02 06 00 31 00 05 18 35") << Hex("02 86 01 73 A0");
        QTest::newRow("count 0 is an illegal value") << Hex("02 03 00 00 00 00 45 F9") << Hex("02 83 03 F1 31");
        QTest::newRow("another station") << Hex("03 03 00 31 00 07 54 25") << QByteArray();
        // The last byte is 36 where the correct frame has 35. Silence is expected and not a
        // refusal, because a damaged frame cannot be trusted to name its station.
        QTest::newRow("broken check value") << Hex("02 03 00 00 00 10 44 36") << QByteArray();
        // Requests of four bytes: station, function and the check value only.
        QTest::newRow("function 7, no fields") << Hex("02 07 41 12") << Hex("02 87 01 72 30");
        QTest::newRow("function 17, no fields") << Hex("02 11 C0 DC") << Hex("02 91 01 7C 50");
        QTest::newRow("unknown function 43, no fields") << Hex("02 2B 40 CF") << Hex("02 AB 01 6E F0");
        // Also four bytes long, but the last two are no matching check value, so this gets silence
        // where the complete short requests above get a refusal.
        QTest::newRow("read cut short after its address") << Hex("02 03 00 00") << QByteArray();
        QTest::newRow("read cut short after its function") << Hex("02 03") << QByteArray();
        // One register needs two bytes of data. The byte count is 0 here and 4 in the next row,
        // and both are refused as an illegal value.
        QTest::newRow("write with no values") << Hex("02 10 00 31 00 01 00 35 3C") << Hex("02 90 03 FC 01");
        QTest::newRow("write with more values than its count") << Hex("02 10 00 31 00 01 04 00 01 00 02 EE 01") << Hex("02 90 03 FC 01");
        // clang-format on
    }
    void answersRequests()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start(fixedMeasure, &error), qPrintable(error));
        RawMaster master(sim.DevicePath());
        QVERIFY(master.IsOpen());
        QVERIFY(master.Send(request));
        if (reply.isEmpty()) {
            // Receive returns at the first byte, so an unexpected reply fails early, while true
            // silence takes the whole window.
            QCOMPARE(master.Receive(1, resyncWindow), QByteArray());
            // Still serving afterwards.
            QVERIFY(master.Send(readChannel0));
            QCOMPARE(master.Receive(channel0Defaults.size(), replyTimeout), channel0Defaults);
            return;
        }
        // The reply is checked in the event log and left unread on the line, so that the joined
        // read below still finds it. For the refusal 02 83 02 30 F1 that read asks for 5 + 19 = 24
        // bytes, and one stray byte between the two replies would shift the second and fail the
        // comparison.
        const QList<SimEvent> events = sim.WaitForEvents(2, replyTimeout);
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].kind, SimEvent::Kind::Rx);
        QCOMPARE(events[0].bytes, request);
        QCOMPARE(events[1].kind, SimEvent::Kind::Tx);
        QCOMPARE(events[1].bytes, reply);
        // The next reply follows right behind: nothing came beyond this one.
        QVERIFY(master.Send(readChannel0));
        QCOMPARE(master.Receive(reply.size() + channel0Defaults.size(), replyTimeout).toHex(' '),
                 (reply + channel0Defaults).toHex(' '));
    }

    void writtenParametersReadBack_data()
    {
        // The answer to a write repeats its station, function, address and count but not the
        // values, so only the read that follows shows what was stored.
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<QByteArray>("echo"); // empty: none
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("reply");
        // clang-format off
        QTest::newRow("channel 0") << Hex("02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B") << Hex("02 10 00 31 00 07 D0 37") << readChannel0 << Hex("02 03 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 C8 71");
        // Writes 1 to 4 into registers 73 to 76, up to the end of the map, and reads back the
        // first three: byte count 06, then 1, 2 and 3.
        QTest::newRow("last four registers") << Hex("02 10 00 49 00 04 08 00 01 00 02 00 03 00 04 70 9B") << Hex("02 10 00 49 00 04 10 2F") << Hex("02 03 00 49 00 03 D4 2E") << Hex("02 03 06 00 01 00 02 00 03 E9 84");
        // Station 0 addresses all stations at once. Register 56 gets 42, 00 2A, and the read at
        // station 2 is what proves it.
        QTest::newRow("broadcast is carried out without a reply") << Hex("00 10 00 38 00 01 02 00 2A 2E A7") << QByteArray() << Hex("02 03 00 38 00 01 05 F4") << Hex("02 03 02 00 2A 7D 9B");
        // clang-format on
    }
    void writtenParametersReadBack()
    {
        QFETCH(QByteArray, write);
        QFETCH(QByteArray, echo);
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, reply);
        SimProcess sim;
        QString error;
        // No --no-drift is needed: these replies hold parameters, and only the measurements drift.
        QVERIFY2(sim.Start({}, &error), qPrintable(error));
        RawMaster master(sim.DevicePath());
        QVERIFY(master.Send(write));
        if (echo.isEmpty())
            QCOMPARE(master.Receive(1, silenceWindow), QByteArray());
        else
            QCOMPARE(master.Receive(echo.size(), replyTimeout), echo);
        QVERIFY(master.Send(read));
        QCOMPARE(master.Receive(reply.size(), replyTimeout), reply);
    }

    void faults_data()
    {
        // args go on the command line, control into the control file of the running instrument.
        // Every row sends the same request, readChannel0, so a reply other than channel0Defaults
        // comes from the fault alone.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("control"); // null: no control file
        QTest::addColumn<QByteArray>("reply");
        // clang-format off
        QTest::newRow("none") << QStringList() << QString("") << channel0Defaults;
        QTest::newRow("silent") << QStringList() << QString("silent\n") << QByteArray();
        // Five of the 19 bytes: 02 03 0E 27 10.
        QTest::newRow("short 5") << QStringList() << QString("short 5\n") << channel0Defaults.left(5);
        QTest::newRow("short 0") << QStringList() << QString("short 0") << QByteArray();
        // Both check bytes are inverted: CE F0 becomes 31 0F.
        QTest::newRow("bad check value") << QStringList() << QString("bad-crc\n") << Hex("02 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04 31 0F");
        // The check value is worked out anew for the changed station, so a master can notice this
        // fault only by the first byte.
        QTest::newRow("wrong station, good check value") << QStringList() << QString("wrong-station\n") << Hex("03 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04 9F 60");
        // Both faults act on one reply: the check value is inverted to 31 0F, then the cut to 18
        // bytes leaves only the 31. The lines end in CR LF here, which must not disturb their
        // reading.
        QTest::newRow("two switches") << QStringList() << QString("bad-crc\r\nshort 18\r\n") << Hex("02 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04 31");
        QTest::newRow("command line, no control file") << QStringList{"--bad-crc"} << QString() << Hex("02 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04 31 0F");
        QTest::newRow("command line silent") << QStringList{"--silent"} << QString() << QByteArray();
        QTest::newRow("an empty control file clears the command line") << QStringList{"--silent", "--short", "3"} << QString("") << channel0Defaults;
        QTest::newRow("this station silenced") << QStringList() << QString("silent-station 2\n") << QByteArray();
        QTest::newRow("another station silenced") << QStringList() << QString("silent-station 9\n") << channel0Defaults;
        QTest::newRow("command line, this station silenced") << QStringList{"--silent-station", "2"} << QString() << QByteArray();
        QTest::newRow("a lateness out of range changes nothing") << QStringList() << QString("late 700000\n") << channel0Defaults;
        QTest::newRow("an unreadable line is skipped") << QStringList() << QString("late soon\nshort 5\n") << channel0Defaults.left(5);
        // Register 49 now reads 1, so 00 01 stands where the default has 27 10, under a matching
        // check value.
        QTest::newRow("set holds a register") << QStringList() << QString("set 49 1\n") << Hex("02 03 0E 00 01 00 00 00 00 13 88 00 00 03 E8 00 04 D5 C6");
        QTest::newRow("set beside a fault") << QStringList() << QString("set 49 1\nshort 5\n") << Hex("02 03 0E 00 01");
        QTest::newRow("set without a value is skipped") << QStringList() << QString("set 49\n") << channel0Defaults;
        QTest::newRow("set beyond 65535 is skipped") << QStringList() << QString("set 49 65536\n") << channel0Defaults;
        // Register 30 lies in the gap between the measurements and the parameters.
        QTest::newRow("set outside the map is skipped") << QStringList() << QString("set 30 1\n") << channel0Defaults;
        QTest::newRow("set with a word is skipped") << QStringList() << QString("set x 1\n") << channel0Defaults;
        // clang-format on
    }
    void faults()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, control);
        QFETCH(QByteArray, reply);
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start(args, &error), qPrintable(error));
        // The test is for null and not for empty, because an empty control file has an effect of
        // its own: it clears the faults given on the command line.
        if (!control.isNull())
            sim.SetFaults(control);
        RawMaster master(sim.DevicePath());
        QVERIFY(master.Send(readChannel0));
        if (reply.isEmpty()) {
            QCOMPARE(master.Receive(1, silenceWindow), QByteArray());
        } else {
            QCOMPARE(master.Receive(reply.size(), replyTimeout), reply);
            // Nothing beyond it.
            QCOMPARE(master.Receive(1, 100), QByteArray());
        }
        // A control line that cannot be used has to be reported, and one that can must leave the
        // error output empty. A set row counts as unusable when its expected reply is still the
        // default one: "set 49" must bring a message, "set 49 1" must not.
        if (control.startsWith("late soon") || control.startsWith("late 700000"))
            QVERIFY2(sim.Errors().join('\n').contains("late"), qPrintable(sim.Errors().join('\n')));
        else if (control.startsWith("set") && reply == channel0Defaults)
            QVERIFY2(sim.Errors().join('\n').contains("set needs"), qPrintable(sim.Errors().join('\n')));
        else
            QCOMPARE(sim.Errors(), QStringList());
    }

    void faultsChangeWithoutRestart()
    {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({}, &error), qPrintable(error));
        RawMaster master(sim.DevicePath());
        sim.SetFaults("silent");
        QVERIFY(master.Send(readChannel0));
        QCOMPARE(master.Receive(1, silenceWindow), QByteArray());
        // The same process has to take up the changed file by the next request: what drew nothing
        // before now draws all 19 bytes.
        sim.SetFaults("");
        QVERIFY(master.Send(readChannel0));
        QCOMPARE(master.Receive(channel0Defaults.size(), replyTimeout), channel0Defaults);
    }

    void lateReply()
    {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({}, &error), qPrintable(error));
        sim.SetFaults("late 300\n");
        RawMaster master(sim.DevicePath());
        QVERIFY(master.Send(readChannel0));
        // Never early: nothing within the console's 200 ms wait.
        QCOMPARE(master.Receive(1, 200), QByteArray());
        // The remaining 100 ms or so pass inside this read, which returns once the whole reply is
        // there.
        QCOMPARE(master.Receive(channel0Defaults.size(), replyTimeout), channel0Defaults);
        const QList<SimEvent> events = sim.WaitForEvents(2, replyTimeout);
        QCOMPARE(events.size(), 2);
        // Both times come from the instrument's log, so a slow test process cannot distort the
        // difference. 300 ms are 300000 microseconds.
        QVERIFY(events[1].micros - events[0].micros >= 300000);
    }

    void wireTime_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("minimumMicros");
        // 8 request and 19 reply bytes of 10 bits each.
        QTest::newRow("9600") << 9600 << 27 * 10 * 1000000 / 9600;
        // 270 bits take 225000 microseconds at this rate and 28125 at 9600 baud. Multiplying
        // before dividing keeps the precision, and the product, 270000000, still fits an int.
        QTest::newRow("1200") << 1200 << 27 * 10 * 1000000 / 1200;
    }
    void wireTime()
    {
        QFETCH(int, baud);
        QFETCH(int, minimumMicros);
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({"--baud", QString::number(baud)}, &error), qPrintable(error));
        RawMaster master(sim.DevicePath());
        // Read before the request goes out, so that the whole exchange lies within the measured
        // time.
        const std::int64_t sent = SimProcess::NowMicros();
        QVERIFY(master.Send(readChannel0));
        QCOMPARE(master.Receive(channel0Defaults.size(), replyTimeout + 1000), channel0Defaults);
        QVERIFY(SimProcess::NowMicros() - sent >= minimumMicros);
        const QList<SimEvent> events = sim.WaitForEvents(2, replyTimeout);
        QCOMPARE(events.size(), 2);
        // Compares a log time with NowMicros, so both have to come from the same clock.
        QVERIFY(events[0].micros >= sent);
        QVERIFY(events[1].micros - events[0].micros >= minimumMicros);
    }

    void severalStations_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply"); // empty: no reply at all
        // clang-format off
        QTest::newRow("first station") << ReadRequest(2, 0, 4) << station2Readings;
        QTest::newRow("third station reads 0.2 V higher") << ReadRequest(9, 0, 4) << station9Readings;
        QTest::newRow("third station's parameters") << ReadRequest(9, 49, 7) << Checked(Hex("09 03 0E 27 10 00 00 00 00 13 88 00 00 03 E8 00 04"));
        // Station 5 is on the line but silenced, while station 3 in the next row does not exist; a
        // master sees no difference.
        QTest::newRow("silent station") << ReadRequest(5, 0, 4) << QByteArray();
        QTest::newRow("absent station") << ReadRequest(3, 0, 4) << QByteArray();
        QTest::newRow("other device's registers") << ReadRequest(7, 0, 4) << otherDeviceReadings;
        QTest::newRow("other device has no parameters") << ReadRequest(7, 49, 7) << Checked(Hex("07 83 02"));
        QTest::newRow("other device takes no write") << Checked(Hex("07 10 00 31 00 01 02 00 05")) << Checked(Hex("07 90 02"));
        // The last byte is replaced by 0, so the frame keeps its length and only its check value
        // is wrong.
        QTest::newRow("third station, broken check value") << ReadRequest(9, 0, 4).chopped(1) + char(0) << QByteArray();
        // clang-format on
    }
    void severalStations()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start(mixedLine, &error), qPrintable(error));
        RawMaster master(sim.DevicePath());
        QVERIFY(master.Send(request));
        // Two more requests follow below, so an unanswered one needs the longer resyncWindow here,
        // not silenceWindow.
        if (reply.isEmpty())
            QCOMPARE(master.Receive(1, resyncWindow), QByteArray());
        else
            QCOMPARE(master.Receive(reply.size(), replyTimeout).toHex(' '), reply.toHex(' '));
        // Every station still serves afterwards.
        QVERIFY(master.Send(ReadRequest(9, 0, 4)));
        QCOMPARE(master.Receive(station9Readings.size(), replyTimeout).toHex(' '), station9Readings.toHex(' '));
        QVERIFY(master.Send(ReadRequest(2, 0, 4)));
        QCOMPARE(master.Receive(station2Readings.size(), replyTimeout).toHex(' '), station2Readings.toHex(' '));
    }

    // A scan asks every station in turn, the next as soon as the last is
    // over: a request for a station that is not there must not hide the
    // request behind it.
    void answersAScanOfEveryStation()
    {
        SimProcess sim;
        QString error;
        // The scan is 247 requests of 8 bytes, 1976 bytes or 19760 bits. That takes about 0.17 s
        // at 115200 baud; at 9600 it would take about 2.06 s, longer than replyTimeout.
        QVERIFY2(sim.Start(mixedLine + QStringList{"--baud", "115200"}, &error), qPrintable(error));
        RawMaster master(sim.DevicePath());
        QByteArray scan;
        for (int station = 1; station <= 247; ++station)
            scan += ReadRequest(station, 0, 4);
        QVERIFY(master.Send(scan));
        // Replies come in the order of the requests, so stations 2, 7 and 9 follow each other
        // directly; station 5 is silenced and the other numbers are not on the line.
        const QByteArray replies = station2Readings + otherDeviceReadings + station9Readings;
        QCOMPARE(master.Receive(replies.size(), replyTimeout).toHex(' '), replies.toHex(' '));
        QCOMPARE(sim.Errors(), QStringList());
    }

    void controlFileSilencesOneStation()
    {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start(mixedLine, &error), qPrintable(error));
        RawMaster master(sim.DevicePath());
        sim.SetFaults("silent-station 9\n");
        QVERIFY(master.Send(ReadRequest(9, 0, 4)));
        QCOMPARE(master.Receive(1, silenceWindow), QByteArray());
        QVERIFY(master.Send(ReadRequest(2, 0, 4)));
        QCOMPARE(master.Receive(station2Readings.size(), replyTimeout), station2Readings);
        // The control file replaces the command line's silent station too.
        sim.SetFaults("");
        QVERIFY(master.Send(ReadRequest(5, 0, 4)));
        // Each value is 10 above station 2's: 1244, 2355, 3466 and 4577.
        const QByteArray station5Readings = Checked(Hex("05 03 08 04 DC 09 33 0D 8A 11 E1"));
        QCOMPARE(master.Receive(station5Readings.size(), replyTimeout), station5Readings);
        QVERIFY(master.Send(ReadRequest(9, 0, 4)));
        QCOMPARE(master.Receive(station9Readings.size(), replyTimeout), station9Readings);
    }

    void parametersAreEachStationsOwn()
    {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start(mixedLine, &error), qPrintable(error));
        RawMaster master(sim.DevicePath());
        const QByteArray write = Checked(Hex("09 10 00 31 00 01 02 00 05"));
        QVERIFY(master.Send(write));
        QCOMPARE(master.Receive(8, replyTimeout), Checked(Hex("09 10 00 31 00 01")));
        QVERIFY(master.Send(ReadRequest(9, 49, 1)));
        QCOMPARE(master.Receive(7, replyTimeout), Checked(Hex("09 03 02 00 05")));
        // Station 2 must still give its default, 10000 or 27 10, after register 49 of station 9
        // was set to 5.
        QVERIFY(master.Send(ReadRequest(2, 49, 1)));
        QCOMPARE(master.Receive(7, replyTimeout), Checked(Hex("02 03 02 27 10")));
    }

    void readingsDriftAroundTheirValues()
    {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({}, &error), qPrintable(error));
        RawMaster master(sim.DevicePath());
        const QList<int> centre = {1234, 2345, 3456, 4567};
        for (int poll = 0; poll < 3; ++poll) {
            QVERIFY(master.Send(Hex("02 03 00 00 00 04 44 3A")));
            // Three bytes in front, four registers of two bytes and two of check value make 13.
            const QByteArray reply = master.Receive(13, replyTimeout);
            QCOMPARE(reply.size(), 13);
            QCOMPARE(reply.left(3), Hex("02 03 08"));
            for (int channel = 0; channel < 4; ++channel) {
                // The high byte comes first: 04 D2 gives 4 * 256 + 210 = 1234. The casts keep
                // bytes from 0x80 up from turning negative.
                const int value = quint8(reply[3 + 2 * channel]) << 8 | quint8(reply[4 + 2 * channel]);
                // Up to 50 either way is accepted, so channel 0 may read from 1184 to 1284.
                QVERIFY2(qAbs(value - centre[channel]) <= 50, qPrintable(QString::number(value)));
            }
        }
    }

    void sigtermRemovesTheLink()
    {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({}, &error), qPrintable(error));
        QVERIFY(QFileInfo(sim.DevicePath()).isSymLink());
        QCOMPARE(QFileInfo(sim.DevicePath()).symLinkTarget(), sim.SlavePath());
        sim.Stop();
        QCOMPARE(sim.ExitCode(), 0);
        // isSymLink looks at the link itself. exists would follow it and also give false for a
        // link left behind with its target gone.
        QVERIFY(!QFileInfo(sim.DevicePath()).isSymLink());
    }

    void killMakesTheDeviceVanish()
    {
        SimProcess sim;
        QString error;
        QVERIFY2(sim.Start({}, &error), qPrintable(error));
        const QByteArray device = sim.SlavePath().toLocal8Bit();
        // Held open here, the device keeps its number until this test ends,
        // so no pty of a test running beside this one can take it meanwhile;
        // its node still goes when the instrument's side closes.
        const int held = ::open(device.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY2(held >= 0, std::strerror(errno));
        // A failing QVERIFY or QCOMPARE returns from the test at once; the guard closes the
        // descriptor on that way out too.
        const auto closeHeld = qScopeGuard([held] { ::close(held); });
        sim.Kill();
        struct stat after {};
        QCOMPARE(stat(device.constData(), &after), -1);
        QCOMPARE(errno, ENOENT);
        // Even if the link outlives the killed instrument, opening through it fails because the
        // device behind it is gone.
        RawMaster master(sim.DevicePath());
        QVERIFY(!master.IsOpen());
    }

    void replacesAStaleLink()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("ttyVX");
        // Nothing was ever created at "gone", so the link points nowhere, as one does whose device
        // has vanished.
        QVERIFY(QFile::link(dir.filePath("gone"), link));
        // RunProgram would wait for the end, but this instrument has to be looked at while it
        // runs.
        QProcess sim;
        sim.start(SimProcess::Program(), {"--link", link});
        QVERIFY(sim.waitForReadyRead(5000));
        // The device path is the last word of the first output line. trimmed takes off the line
        // end, which would otherwise stay attached to the path.
        const QString device = QString::fromLocal8Bit(sim.readLine().trimmed()).section(' ', -1);
        QCOMPARE(QFileInfo(link).symLinkTarget(), device);
        sim.terminate();
        QVERIFY(sim.waitForFinished(5000));
        QVERIFY(!QFileInfo(link).isSymLink());
    }

    void leavesAFileAtTheLinkPathAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ttyVX");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        // Closing writes the buffered text out, so that the program meets the finished file.
        file.close();
        const Run run = RunProgram(SimProcess::Program(), {"--link", path});
        // 1 is the code for a failed start; options that cannot be accepted give 2, as
        // refusesBadOptions checks.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("not a symbolic link"), run.err);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    }

    void refusesBadOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        // clang-format off
        QTest::newRow("station 0") << QStringList{"--station", "0"};
        // Stations run from 1 to 247; this row and the one before lie just outside either end.
        QTest::newRow("station 248") << QStringList{"--station", "248"};
        QTest::newRow("station not a number") << QStringList{"--station", "two"};
        QTest::newRow("station list with a gap") << QStringList{"--station", "2,,9"};
        QTest::newRow("station list ending in a comma") << QStringList{"--station", "2,"};
        QTest::newRow("station given twice") << QStringList{"--station", "2,9,2"};
        QTest::newRow("other device on an instrument's station") << QStringList{"--station", "2", "--other-device", "2"};
        QTest::newRow("other device 248") << QStringList{"--other-device", "248"};
        QTest::newRow("silent station 0") << QStringList{"--silent-station", "0"};
        QTest::newRow("silent station list") << QStringList{"--silent-station", "2,5"};
        QTest::newRow("baud 0") << QStringList{"--baud", "0"};
        QTest::newRow("measure not a number") << QStringList{"--measure", "1,x"};
        QTest::newRow("measure above 65535") << QStringList{"--measure", "65536"};
        // There are sixteen measurement registers, 0 to 15, so a seventeenth value has no place.
        QTest::newRow("measure 17 values") << QStringList{"--measure", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17"};
        QTest::newRow("late negative") << QStringList{"--late", "-1"};
        QTest::newRow("short empty") << QStringList{"--short", ""};
        QTest::newRow("unknown option") << QStringList{"--loud"};
        QTest::newRow("stray argument") << QStringList{"/dev/ttyS0"};
        // clang-format on
    }
    void refusesBadOptions()
    {
        QFETCH(QStringList, args);
        const Run run = RunProgram(SimProcess::Program(), args);
        // Had the option been accepted, the instrument would keep running until RunProgram kills
        // it after ten seconds, and exitCode would be -1.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("vx2810-sim: "), run.err);
        QVERIFY(run.out.isEmpty());
    }

    void helpListsTheOptions()
    {
        const Run run = RunProgram(SimProcess::Program(), {"--help"});
        QCOMPARE(run.exitCode, 0);
        // The last entry is no option but the range of the parameter registers, which the help
        // text has to name as well.
        for (const char* option : {"--station", "--baud", "--no-wire-delay", "--link", "--log", "--measure",
                                   "--no-drift", "--silent", "--late", "--short", "--bad-crc",
                                   "--wrong-station", "--silent-station", "--other-device", "--control", "--help",
                                   "49..76"})
            QVERIFY2(run.out.contains(option), option);
    }
};

// Makes a main with a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSim)
#include "test_sim.moc"
