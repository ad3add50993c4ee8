/*
 * Checks how a reply is judged against its request in three table-driven tests: the reply length a
 * request leads one to expect, the verdict on the bytes received, and the Chinese words for a
 * verdict. Each test takes its rows from the slot of the same name ending in _data, which Qt Test
 * runs first. Rows with several things wrong at once fix the order of judgement: too short, check
 * value, station, function, exception, extra bytes.
 */
#include "PollFrames.h"
#include "WireBytes.h"
#include "codec/Crc16.h"
#include "codec/Frames.h"
#include "diagnostics/Verdict.h"

#include <QtTest>

namespace {

// The frame with its check value appended, low byte first.
QByteArray WithCheck(const char* hex)
{
    QByteArray frame = Hex(hex);
    // Computed before the appends, so that it covers only the bytes given in hex. A value of
    // 0x1234 would be appended as 34 12.
    const std::uint16_t crc = Crc16Value(frame, static_cast<std::int16_t>(frame.size() - 1));
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

// Leaves station, function and exception at the defaults of Verdict. The verdict test compares
// these too, so JudgeReply must not fill them for such a row.
Verdict Judged(VerdictKind kind, int received, int expected)
{
    Verdict verdict;
    verdict.kind = kind;
    verdict.received = received;
    verdict.expected = expected;
    return verdict;
}

Verdict FromStation(int station, int received, int expected)
{
    Verdict verdict = Judged(VerdictKind::OtherStation, received, expected);
    verdict.station = static_cast<std::uint8_t>(station);
    return verdict;
}

// The function is the byte as it arrived: 0x84 stays 0x84 and is not reduced to 4.
Verdict WithFunction(int function, int received, int expected)
{
    Verdict verdict = Judged(VerdictKind::OtherFunction, received, expected);
    verdict.function = static_cast<std::uint8_t>(function);
    return verdict;
}

// An exception reply is 5 bytes whatever was asked: station, function with the high bit set, code
// and two check bytes. Only received varies, when bytes follow.
Verdict ExceptionOf(int code, int received = 5)
{
    Verdict verdict = Judged(VerdictKind::Exception, received, 5);
    verdict.exception = static_cast<std::uint8_t>(code);
    return verdict;
}

// Writes seven registers from 0x0031: the byte count 0E is 14, two for each register, and BF 3B is
// the check value. A good reply repeats only the first six bytes and adds its own check value, 8
// bytes in all.
const QByteArray writeRequest = Hex("02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B");

} // namespace

// Lets the data columns and QFETCH carry a Verdict through Qt's metatype system. The macro has to
// stand at global scope, before the first use.
Q_DECLARE_METATYPE(Verdict)

class TestVerdict : public QObject {
    Q_OBJECT

private slots:
    void expectedLength_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("length"); // -1: not known
        // A read reply has 5 bytes around its data (station, function, byte count, two check
        // bytes), so 16 registers give 5 + 32 = 37.
        QTest::newRow("read holding 16") << poll << 37;
        QTest::newRow("read input 16") << Hex("02 04 00 00 00 10 F1 F5") << 37;
        // 255 registers give 5 + 510 = 515, a length that no longer fits in eight bits.
        QTest::newRow("read 255") << Hex("FF 03 00 FE 00 FF 71 A4") << 515;
        QTest::newRow("parameter read") << Hex("02 03 00 31 00 07 55 F4") << 19;
        // Coils are packed eight to a byte, rounded up: 10 take 2 bytes, 5 + 2 = 7, while 8 inputs
        // fill exactly one, 5 + 1 = 6.
        QTest::newRow("coils 10") << WithCheck("02 01 00 00 00 0A") << 7;
        QTest::newRow("inputs 8") << WithCheck("02 02 00 00 00 08") << 6;
        QTest::newRow("write single") << WithCheck("02 06 00 31 00 01") << 8;
        QTest::newRow("write multiple") << writeRequest << 8;
        QTest::newRow("unknown function") << WithCheck("02 41 00 00 00 01") << -1;
        QTest::newRow("read cut short") << Hex("02 03 00 00") << -1;
        QTest::newRow("one byte") << Hex("02") << -1;
    }
    void expectedLength()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, length);
        // No real length can be -1, so it can stand for the empty optional.
        QCOMPARE(ExpectedReplyLength(request).value_or(-1), length);
    }

    void verdict_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Verdict>("verdict");
        using K = VerdictKind;

        // clang-format off
        QTest::newRow("poll good") << poll << pollReply << Judged(K::Good, 37, 37);
        QTest::newRow("function 4 good") << WithCheck("02 04 00 00 00 02") << WithCheck("02 04 04 04 D2 00 05") << Judged(K::Good, 9, 9);
        QTest::newRow("writeRequest echo good") << writeRequest << Hex("02 10 00 31 00 07 D0 37") << Judged(K::Good, 8, 8);
        QTest::newRow("coils good") << WithCheck("02 01 00 00 00 0A") << WithCheck("02 01 02 FF 03") << Judged(K::Good, 7, 7);
        // Function 0x41 has no known reply length, so with a fitting check value the expected
        // count is simply the received one.
        QTest::newRow("unknown function, whole reply") << WithCheck("02 41 00 00 00 01") << WithCheck("02 41 01 02 03") << Judged(K::Good, 7, 7);

        QTest::newRow("nothing arrived") << poll << QByteArray() << Judged(K::NoReply, 0, 0);

        QTest::newRow("short 1 of 37") << poll << pollReply.left(1) << Judged(K::Short, 1, 37);
        QTest::newRow("short 5 of 37") << poll << pollReply.left(5) << Judged(K::Short, 5, 37);
        QTest::newRow("short 36 of 37") << poll << pollReply.left(36) << Judged(K::Short, 36, 37);
        QTest::newRow("short echo") << writeRequest << Hex("02 10 00 31 00 07 D0") << Judged(K::Short, 7, 8);
        // The high bit in 0x83 already lowers the expected length from 37 to 5, although the check
        // value is still incomplete.
        QTest::newRow("short exception") << poll << Hex("02 83 02 30") << Judged(K::Short, 4, 5);
        // Without a known length the shortest possible frame counts: station, function and two
        // check bytes.
        QTest::newRow("unknown function, 3 bytes") << WithCheck("02 41 00 00 00 01") << Hex("02 41 01") << Judged(K::Short, 3, 4);

        QTest::newRow("bad check value") << poll << badCheck << Judged(K::BadCheckValue, 37, 37);
        QTest::newRow("bad check value, one bit") << writeRequest << Hex("02 10 00 31 00 07 D0 36") << Judged(K::BadCheckValue, 8, 8);
        // The station is wrong as well, but in a frame whose check value fails that byte may
        // itself be damaged, so the check value is judged first.
        QTest::newRow("bad check value before station") << poll << wrongStation.left(35) + Hex("00 00") << Judged(K::BadCheckValue, 37, 37);
        QTest::newRow("bad check value of an exception") << poll << Hex("02 83 02 30 F2") << Judged(K::BadCheckValue, 5, 5);
        QTest::newRow("bad check value, extra bytes") << poll << badCheck + Hex("00") << Judged(K::BadCheckValue, 38, 37);

        QTest::newRow("other station") << poll << wrongStation << FromStation(3, 37, 37);
        QTest::newRow("other station's exception") << poll << WithCheck("05 83 02") << FromStation(5, 5, 5);
        QTest::newRow("other station, extra bytes") << poll << wrongStation + Hex("AA") << FromStation(3, 38, 37);

        QTest::newRow("other function") << poll << WithCheck("02 04 20" + QByteArray(" 00").repeated(32)) << WithFunction(4, 37, 37);
        // 0x84 is the exception form of function 4, while the poll asked function 3. The high bit
        // sets the expected length to 5, yet the function is judged before the exception.
        QTest::newRow("exception of another function") << poll << WithCheck("02 84 02") << WithFunction(0x84, 5, 5);
        QTest::newRow("other function, extra bytes") << writeRequest << WithCheck("02 06 00 31 00 07") + Hex("00") << WithFunction(6, 9, 8);

        QTest::newRow("exception 01") << poll << WithCheck("02 83 01") << ExceptionOf(0x01);
        QTest::newRow("exception 02 from the instrument") << poll << Hex("02 83 02 30 F1") << ExceptionOf(0x02);
        QTest::newRow("exception 03") << poll << WithCheck("02 83 03") << ExceptionOf(0x03);
        QTest::newRow("exception 04 to a writeRequest") << writeRequest << WithCheck("02 90 04") << ExceptionOf(0x04);
        QTest::newRow("exception 05") << poll << WithCheck("02 83 05") << ExceptionOf(0x05);
        QTest::newRow("exception 06") << poll << WithCheck("02 83 06") << ExceptionOf(0x06);
        QTest::newRow("exception 08") << poll << WithCheck("02 83 08") << ExceptionOf(0x08);
        QTest::newRow("exception 0A") << poll << WithCheck("02 83 0A") << ExceptionOf(0x0A);
        QTest::newRow("exception 0B") << poll << WithCheck("02 83 0B") << ExceptionOf(0x0B);
        QTest::newRow("exception of no standard code") << poll << WithCheck("02 83 07") << ExceptionOf(0x07);
        QTest::newRow("exception followed by a byte") << poll << WithCheck("02 83 02") + Hex("00") << ExceptionOf(0x02, 6);
        // The request's own function has the high bit set, so the same byte in the reply is no
        // exception.
        QTest::newRow("high bit to a request above 127") << WithCheck("02 85") << WithCheck("02 85") << Judged(K::Good, 4, 4);

        // The check value is read at the end of the 37 expected bytes, not of the 38 received;
        // otherwise this would come out as a bad check value.
        QTest::newRow("extra byte") << poll << pollReply + Hex("00") << Judged(K::ExtraBytes, 38, 37);
        QTest::newRow("a second reply behind") << writeRequest << Hex("02 10 00 31 00 07 D0 37").repeated(2) << Judged(K::ExtraBytes, 16, 8);
        // clang-format on
    }
    void verdict()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(Verdict, verdict);
        const Verdict judged = JudgeReply(request, reply);
        QCOMPARE(int(judged.kind), int(verdict.kind));
        QCOMPARE(judged.received, verdict.received);
        QCOMPARE(judged.expected, verdict.expected);
        QCOMPARE(judged.station, verdict.station);
        QCOMPARE(judged.function, verdict.function);
        QCOMPARE(judged.exception, verdict.exception);
    }

    void words_data()
    {
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QString>("words");
        using K = VerdictKind;
        // clang-format off
        QTest::newRow("good") << Judged(K::Good, 37, 37) << QStringLiteral("正常");
        QTest::newRow("no reply") << Judged(K::NoReply, 0, 0) << QStringLiteral("无应答");
        QTest::newRow("short") << Judged(K::Short, 5, 37) << QStringLiteral("不完整：收到 5 字节，应为 37 字节");
        QTest::newRow("bad check value") << Judged(K::BadCheckValue, 37, 37) << QStringLiteral("校验错");
        QTest::newRow("other station") << FromStation(3, 37, 37) << QStringLiteral("其他站应答：站号 3");
        QTest::newRow("other function") << WithFunction(4, 37, 37) << QStringLiteral("其他功能码：4");
        QTest::newRow("extra bytes") << Judged(K::ExtraBytes, 38, 37) << QStringLiteral("多余字节：收到 38 字节，应为 37 字节");
        QTest::newRow("exception 01") << ExceptionOf(0x01) << QStringLiteral("异常应答 01：非法功能");
        QTest::newRow("exception 02") << ExceptionOf(0x02) << QStringLiteral("异常应答 02：非法数据地址");
        QTest::newRow("exception 03") << ExceptionOf(0x03) << QStringLiteral("异常应答 03：非法数据值");
        QTest::newRow("exception 04") << ExceptionOf(0x04) << QStringLiteral("异常应答 04：从站设备故障");
        QTest::newRow("exception 05") << ExceptionOf(0x05) << QStringLiteral("异常应答 05：确认");
        QTest::newRow("exception 06") << ExceptionOf(0x06) << QStringLiteral("异常应答 06：从站设备忙");
        QTest::newRow("exception 08") << ExceptionOf(0x08) << QStringLiteral("异常应答 08：存储奇偶性差错");
        QTest::newRow("exception 0A") << ExceptionOf(0x0A) << QStringLiteral("异常应答 0A：网关路径不可用");
        QTest::newRow("exception 0B") << ExceptionOf(0x0B) << QStringLiteral("异常应答 0B：网关目标设备响应失败");
        // Codes without a name of their own share one text; the two hexadecimal digits keep them
        // apart.
        QTest::newRow("exception 07") << ExceptionOf(0x07) << QStringLiteral("异常应答 07：未定义的异常码");
        QTest::newRow("exception FF") << ExceptionOf(0xFF) << QStringLiteral("异常应答 FF：未定义的异常码");
        // clang-format on
    }
    void words()
    {
        QFETCH(Verdict, verdict);
        QFETCH(QString, words);
        QCOMPARE(DescribeVerdict(verdict), words);
    }
};

// Runs without an application object, so nothing tested here may need an event loop.
QTEST_APPLESS_MAIN(TestVerdict)
#include "test_verdict.moc"
