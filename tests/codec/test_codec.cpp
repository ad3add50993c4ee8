/*
 * Checks the frame codec against fixed byte strings: check values, read and write requests,
 * registers taken from a reply, and hex text for display. Each test has a table of rows and one
 * body that runs per row. The builders are called twice with the same fields, to show that no
 * state is left between calls. The check value links the parts: it is tested on its own first and
 * then used to confirm the last two bytes of the read requests.
 */
#include "WireBytes.h"
#include "codec/Crc16.h"
#include "codec/Frames.h"
#include "codec/HexText.h"
#include "codec/ReplyRegisters.h"

#include <QtTest>

class TestCodec : public QObject {
    Q_OBJECT

private slots:
    void crc_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // The index of the last byte covered, not a length: nine digits need 8. With -1 no byte is
        // covered, and the starting value FF FF comes out unchanged.
        QTest::addColumn<int>("lastIndex");
        QTest::addColumn<int>("crcLow");
        QTest::addColumn<int>("crcHigh");
        // The usual test string for a CRC. For the Modbus variant the result is 0x4B37, here split
        // into low 37 and high 4B.
        QTest::newRow("digits 1..9") << QByteArray("123456789") << 8 << 0x37 << 0x4B;
        QTest::newRow("no byte") << QByteArray("123") << -1 << 0xFF << 0xFF;
        QTest::newRow("poll station 2") << Hex("02 03 00 00 00 10") << 5 << 0x44 << 0x35;
        QTest::newRow("poll station 1") << Hex("01 03 00 00 00 10") << 5 << 0x44 << 0x06;
        QTest::newRow("poll station 0") << Hex("00 03 00 00 00 10") << 5 << 0x45 << 0xD7;
        QTest::newRow("parameter read ch0") << Hex("02 03 00 31 00 07") << 5 << 0x55 << 0xF4;
        // The same six bytes as the station 2 poll, so the two bytes after the last index must not
        // change the result.
        QTest::newRow("only leading bytes covered") << Hex("02 03 00 00 00 10 AA BB") << 5 << 0x44 << 0x35;
    }
    void crc()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, lastIndex);
        QFETCH(int, crcLow);
        QFETCH(int, crcHigh);
        CheckRegisters check;
        // Values left over from earlier use. They must be overwritten and not enter the
        // calculation.
        check.CrcLow = 0x12;
        check.CrcHigh = 0x34;
        Crc16(payload, static_cast<std::int16_t>(lastIndex), check);
        QCOMPARE(check.CrcLow, crcLow);
        QCOMPARE(int(check.CrcHigh), crcHigh);
        // A second call over the same bytes gives the same result: no state carries over.
        Crc16(payload, static_cast<std::int16_t>(lastIndex), check);
        QCOMPARE(check.CrcLow, crcLow);
        QCOMPARE(int(check.CrcHigh), crcHigh);
        QCOMPARE(Crc16Value(payload, static_cast<std::int16_t>(lastIndex)),
                 std::uint16_t(crcHigh << 8 | crcLow));
    }

    void readRequest_data()
    {
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("presets") << 2 << 3 << 0 << 16 << Hex("02 03 00 00 00 10 44 35");
        // Start 40 is address 39, which is 27 in hex: the builder takes the address already
        // counted from zero and does not subtract one itself.
        QTest::newRow("start 40 count 4") << 2 << 3 << 39 << 4 << Hex("02 03 00 27 00 04 F4 31");
        QTest::newRow("start 2") << 2 << 3 << 1 << 16 << Hex("02 03 00 01 00 10 15 F5");
        QTest::newRow("station 1 count 1") << 1 << 3 << 0 << 1 << Hex("01 03 00 00 00 01 84 0A");
        QTest::newRow("function 4") << 2 << 4 << 0 << 16 << Hex("02 04 00 00 00 10 F1 F5");
        QTest::newRow("all 255") << 255 << 3 << 254 << 255 << Hex("FF 03 00 FE 00 FF 71 A4");
        // The parameter blocks lie seven registers apart, one for each channel: 49, 56, 63 and 70,
        // or 31, 38, 3F and 46 in hex.
        QTest::newRow("parameters ch0") << 2 << 3 << 49 << 7 << Hex("02 03 00 31 00 07 55 F4");
        QTest::newRow("parameters ch1") << 2 << 3 << 56 << 7 << Hex("02 03 00 38 00 07 85 F6");
        QTest::newRow("parameters ch2") << 2 << 3 << 63 << 7 << Hex("02 03 00 3F 00 07 34 37");
        QTest::newRow("parameters ch3") << 2 << 3 << 70 << 7 << Hex("02 03 00 46 00 07 E5 EE");
        QTest::newRow("broadcast ch0") << 0 << 3 << 49 << 7 << Hex("00 03 00 31 00 07 54 16");
    }
    void readRequest()
    {
        QFETCH(int, station);
        QFETCH(int, function);
        QFETCH(int, address);
        QFETCH(int, count);
        QFETCH(QByteArray, frame);
        const auto build = [&] {
            return BuildReadRequest(std::uint8_t(station), std::uint8_t(function), std::uint16_t(address),
                                    std::uint16_t(count));
        };
        const QByteArray built = build();
        // Compared as hex text so that a failure prints readable bytes.
        QCOMPARE(built.toHex(' '), frame.toHex(' '));
        // A function of its fields alone: the same fields give the same frame again.
        QCOMPARE(build(), built);
        CheckRegisters check;
        // Index 5 covers the six bytes before the check value, which then stands in bytes 6 and 7,
        // low byte first.
        Crc16(built, 5, check);
        // The cast to an unsigned byte comes first because char may be signed, and F4 would
        // otherwise turn into -12.
        QCOMPARE(check.CrcLow, int(std::uint8_t(frame[6])));
        QCOMPARE(int(check.CrcHigh), int(std::uint8_t(frame[7])));
    }

    void writeRequest_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("frame");
        // clang-format off
        QTest::newRow("channel 0") << 49 << Hex("27 10 00 64 07 D0 13 88 00 00 00 64 00 04") << Hex("02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B");
        // Negative values travel as 16-bit two's complement: FF FE is -2 and FF 9B is -101.
        QTest::newRow("channel 1 negatives") << 56 << Hex("27 10 00 00 00 00 FF FE FF 9B 01 F4 00 00") << Hex("02 10 00 38 00 07 0E 27 10 00 00 00 00 FF FE FF 9B 01 F4 00 00 C3 90");
        // clang-format on
    }
    void writeRequest()
    {
        QFETCH(int, start);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, frame);
        const QByteArray built = BuildWriteRequest(2, std::uint16_t(start), 7, data);
        // Seven header bytes, 14 data bytes and two check bytes make 23. The header ends with the
        // byte count, 0E for 14.
        QCOMPARE(built.size(), 9 + 2 * 7);
        QCOMPARE(built.toHex(' '), frame.toHex(' '));
        QCOMPARE(BuildWriteRequest(2, std::uint16_t(start), 7, data), built);
    }

    void appendWord_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("zero") << 0 << Hex("00 00");
        QTest::newRow("high byte first") << 0x1234 << Hex("12 34");
        QTest::newRow("largest") << 0xFFFF << Hex("FF FF");
    }
    void appendWord()
    {
        QFETCH(int, value);
        QFETCH(QByteArray, bytes);
        // A byte already in the frame shows that the word is added behind it and replaces nothing.
        QByteArray frame = Hex("AA");
        AppendWord(frame, std::uint16_t(value));
        QCOMPARE(frame, Hex("AA") + bytes);
    }

    // -1: the register's two bytes did not both arrive.
    void registerInReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("value");
        // Register k lies in bytes 3 + 2k and 4 + 2k, after the station, function and byte count.
        // For k = 0 that is 04 D2.
        QTest::newRow("first") << Hex("02 03 04 04 D2 00 05") << 0 << 0x04D2;
        QTest::newRow("second") << Hex("02 03 04 04 D2 00 05") << 1 << 5;
        // Six bytes hold byte 5 but not byte 6, so half of the second register is there. It must
        // give no value rather than a partial one.
        QTest::newRow("high byte only") << Hex("02 03 04 04 D2 00") << 1 << -1;
        QTest::newRow("past the end") << Hex("02 03 04 04 D2 00 05") << 2 << -1;
        QTest::newRow("header only") << Hex("02 03 04") << 0 << -1;
        QTest::newRow("empty") << QByteArray() << 0 << -1;
        // The count byte says 0, yet the register is read: what arrived decides, not what the
        // frame claims.
        QTest::newRow("byte count not looked at") << Hex("02 03 00 FF FE") << 0 << 0xFFFE;
        QTest::newRow("negative index") << Hex("02 03 04 04 D2 00 05") << -1 << -1;
    }
    void registerInReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, k);
        QFETCH(int, value);
        const std::optional<std::uint16_t> v = RegisterInReply(reply, k);
        // -1 can stand for no value because a register never goes below 0, so even FFFF stays
        // distinct from it.
        QCOMPARE(v ? int(*v) : -1, value);
    }

    void formatHex_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // The rows sit on both sides of the change from digit to letter (9 and 10) and from one
        // digit to two (15 and 16). The expected text also serves as the row's name.
        const std::pair<int, const char*> rows[] = {{0, "00"},  {9, "09"},   {10, "0A"}, {15, "0F"},
                                                    {16, "10"}, {171, "AB"}, {255, "FF"}};
        for (const auto& [value, text] : rows)
            QTest::newRow(text) << value << QString::fromLatin1(text);
    }
    void formatHex()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(FormatHex(std::uint8_t(value)), text);
    }

    void frameTexts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The two texts differ in where the space goes: after each byte when sent, before each
        // byte when received.
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("received");
        // clang-format off
        QTest::newRow("poll request") << Hex("02 03 00 00 00 10 44 35") << "02 03 00 00 00 10 44 35 " << " 02 03 00 00 00 10 44 35";
        QTest::newRow("three bytes") << Hex("02 03 00") << "02 03 00 " << " 02 03 00";
        QTest::newRow("0A to 0F") << Hex("0A 0B 0C 0D 0E 0F") << "0A 0B 0C 0D 0E 0F " << " 0A 0B 0C 0D 0E 0F";
        QTest::newRow("nothing") << QByteArray() << "" << "";
        // clang-format on
    }
    void frameTexts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sent);
        QFETCH(QString, received);
        QCOMPARE(SentFrameText(bytes), sent);
        QCOMPARE(ShowHex(bytes), received);
        // Two digits and a space for each byte, so 8 bytes give 24 characters and none gives an
        // empty text.
        QCOMPARE(SentFrameText(bytes).size(), 3 * bytes.size());
        QCOMPARE(ShowHex(bytes).size(), 3 * bytes.size());
    }
};

// The tests need no window, so a core application is enough. The class is defined in this .cpp, so
// the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestCodec)
#include "test_codec.moc"
