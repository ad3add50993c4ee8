/*
 * Presses the read, write and copy buttons of the parameter page against a scripted instrument and
 * checks the bytes sent, the boxes filled and the messages shown. A test fills the page, gives
 * ParameterRig a function that answers each request, clicks, and then looks at the port, the page
 * and the message boxes. A read sends one request and fills one row of the grid. A write checks
 * its row, sends the seven registers and, once they have gone out, reads them back to compare, so
 * a successful write leaves two requests at the port.
 */
#include "FrameTexts.h"
#include "codec/Crc16.h"
#include "parameters/RangeChecks.h"
#include "parameters/WriteCheckText.h"
#include "shared/ApplicationTitle.h"

#include "ParameterRig.h"

#include <QtTest>

namespace {

// Letters that no register value can produce, so a box the reply did not reach is told from one
// that was filled.
const QStringList Old{"a", "b", "c", "d", "e", "f", "g"};
// The seven texts that FullReply puts into a row, in register order.
const QStringList Defaults{"10000", "100", "2000", "5000", "0", "100", "4"};
// Station 2, function 3 and 0E for 14 data bytes, then seven registers, high byte first: 27 10 is
// 10000, 00 64 is 100, 07 D0 is 2000. With the two check bytes that makes 19 bytes.
const QByteArray FullReply = Hex("02 03 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 C8 71");

// Register values carried by a write request, and whether its check value is right.
QList<int> WrittenWords(const QByteArray& frame)
{
    QList<int> words;
    // The data starts at byte 7, after station, function, start address, register count and byte
    // count, and stops before the two check bytes. A frame of 23 bytes gives i from 7 to 19, which
    // is seven words. The casts keep bytes from 0x80 up from being sign extended where char is
    // signed.
    for (int i = 7; i + 1 < frame.size() - 2; i += 2)
        words << (static_cast<std::uint8_t>(frame[i]) << 8 | static_cast<std::uint8_t>(frame[i + 1]));
    return words;
}

bool CheckValueRight(const QByteArray& frame)
{
    // Crc16Value takes the index of the last byte covered, not a length. For a frame of 23 bytes
    // that is 20, the last one before the check bytes.
    const std::uint16_t crc = Crc16Value(frame, static_cast<std::int16_t>(frame.size() - 3));
    return static_cast<std::uint8_t>(frame[frame.size() - 2]) == (crc & 0xFF) &&
           static_cast<std::uint8_t>(frame[frame.size() - 1]) == crc >> 8;
}

// body with its check value, low byte first.
QByteArray Framed(QByteArray body)
{
    // Nothing is appended yet, so the last index covered is that of the last byte of body.
    const std::uint16_t crc = Crc16Value(body, static_cast<std::int16_t>(body.size() - 1));
    body.append(static_cast<char>(crc & 0xFF));
    body.append(static_cast<char>(crc >> 8));
    return body;
}

// The read-back's answer: the seven registers a write carried, the first one
// changed by delta as an instrument that kept another value would answer.
QByteArray ReadBackReply(const QByteArray& write, int delta)
{
    QByteArray data = write.mid(7, 14);
    // Both bytes are joined before delta is added, so a carry reaches the high byte. 27 10 plus 1
    // becomes 27 11, which is 10001.
    const int first = (static_cast<std::uint8_t>(data[0]) << 8 | static_cast<std::uint8_t>(data[1])) + delta;
    data[0] = static_cast<char>(first >> 8);
    data[1] = static_cast<char>(first & 0xFF);
    // Has the layout of FullReply: the write's station byte, function 3, 14 data bytes and a fresh
    // check value.
    return Framed(write.left(1) + Hex("03 0E") + data);
}

// The four range warnings, as the operator reads them, in the order of the checks.
const QStringList RangeTexts = {
    QStringLiteral("电压系数范围为2000-20000，对应系数为0.2-2，您设置的系数不在范围内"),
    QStringLiteral("电压系数范围为0-1000，  您设置的参数不在范围内"),
    QStringLiteral("电压系数范围为0-2000，  您设置的参数不在范围内"),
    QStringLiteral("电压系数范围为0-60000，  您设置的参数不在范围内"),
};

// Range messages carry no icon, while the refusals that stop a request carry the warning icon.
RecordedMessage RangeMessage(int check)
{
    return {RangeTexts.at(check), QStringLiteral("VX2810-4多功能电压采集仪-Halvorix"), MessageIcon::None};
}

} // namespace

class TestChannelParameters : public QObject {
    Q_OBJECT

private slots:
    // A channel has seven registers and channel 0 starts at 49, so channel n starts at 49 + 7 * n:
    // 0x31, 0x38, 0x3F and 0x46.
    void readRequest_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("channel 0") << 0 << "2" << Hex("02 03 00 31 00 07 55 F4");
        QTest::newRow("channel 1") << 1 << "2" << Hex("02 03 00 38 00 07 85 F6");
        QTest::newRow("channel 2") << 2 << "2" << Hex("02 03 00 3F 00 07 34 37");
        QTest::newRow("channel 3") << 3 << "2" << Hex("02 03 00 46 00 07 E5 EE");
        // 2.5 lies halfway and goes to the even 2, so the request equals that of station 2.
        QTest::newRow("station 2.5 halves to even") << 0 << "2.5" << Hex("02 03 00 31 00 07 55 F4");
        // A typed 0 is a valid byte and is sent; just the texts that give no byte are refused, see
        // stationRefused.
        QTest::newRow("station 0") << 0 << "0" << Hex("00 03 00 31 00 07 54 16");
    }
    void readRequest()
    {
        QFETCH(int, index);
        QFETCH(QString, station);
        QFETCH(QByteArray, request);
        ParameterRig rig([](const QByteArray&) { return FullReply; });
        rig.page.station = station;
        rig.channels.cmdRead_Click(index);
        QCOMPARE(rig.port.written, QList<QByteArray>{request});
        // The length of a complete reply: 3 bytes of header, 14 of data and 2 of check value.
        QCOMPARE(rig.port.rThreshold, 19);
        QCOMPARE(rig.waits, QList<int>{200});
        QCOMPARE(rig.page.lamp, std::optional<Lamp>(Lamp::Yellow));
        QCOMPARE(rig.page.command, SentText(request));
        // The other rows must keep the "0" that ParameterPage starts with, so a reply may not
        // spill into a neighbouring channel.
        for (int row = 0; row < ChannelCount; ++row)
            QCOMPARE(rig.page.Row(row), row == index ? Defaults : QStringList(7, "0"));
        QVERIFY(rig.boxes.shown.isEmpty());
    }

    void readFill_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("row");
        // clang-format off
        QTest::newRow("full reply") << FullReply << Defaults;
        // After 3 header bytes, 10 data bytes make five whole registers, so the last two boxes
        // keep their text.
        QTest::newRow("13 bytes fill offsets 0..4") << FullReply.left(13) << QStringList{"10000", "100", "2000", "5000", "0", "f", "g"};
        // One data byte is half a register, and a box is not filled from half a value.
        QTest::newRow("ends inside offset 0") << FullReply.left(4) << Old;
        // At offsets 0 and 2 the values 0x8000 and 0xFFFF leave the box as it was, while 0x7FFF at
        // offset 1 shows as 32767. At offsets 3 to 6 a value from 35000 up is shown less 65535:
        // 0x88B8 is 35000 and gives -30535, 0xFFFE gives -1 and 0xFFFF gives 0, whereas 0x88B7,
        // 34999, stays as it is.
        QTest::newRow("signed and unsigned rules") << Hex("02 03 0E 80 00 7F FF FF FF FF FE 88 B8 88 B7 FF FF 00 00") << QStringList{"a", "32767", "c", "-1", "-30535", "34999", "0"};
        // A plain read fills the row from this reply all the same. In the read-back after a write,
        // a wrong check value does count, see readBackAfterWrite.
        QTest::newRow("wrong check value, other station") << Hex("09 03 0E 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 00") << QStringList{"1", "2", "3", "4", "5", "6", "7"};
        QTest::newRow("exception reply 0x83") << Hex("02 83 02 C0 F1") << Old;
        QTest::newRow("function 4 is not used") << Hex("02 04 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 00 00") << Old;
        QTest::newRow("one byte") << Hex("02") << Old;
        QTest::newRow("no reply") << QByteArray() << Old;
        // clang-format on
    }
    void readFill()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, row);
        ParameterRig rig([&](const QByteArray&) { return reply; });
        rig.page.SetRow(0, Old);
        rig.channels.cmdRead_Click(0);
        QCOMPARE(rig.page.Row(0), row);
        // The received bytes are shown whether or not they filled a box, so the operator can see a
        // short or refused reply.
        QCOMPARE(rig.page.state, ReceivedText(reply));
        QVERIFY(rig.boxes.shown.isEmpty());
    }

    // On a closed port the frame boxes are emptied, but the lamp is not set, the grid keeps its
    // texts and no message appears.
    void readClosedPort()
    {
        ParameterRig rig;
        rig.port.open = false;
        rig.page.command = QStringLiteral("old");
        rig.page.state = QStringLiteral("old");
        rig.page.SetRow(0, Old);
        rig.channels.cmdRead_Click(0);
        QVERIFY(rig.port.written.isEmpty());
        QCOMPARE(rig.page.command, QString());
        QCOMPARE(rig.page.state, QString());
        QVERIFY(!rig.page.lamp);
        QCOMPARE(rig.page.Row(0), Old);
        QVERIFY(rig.boxes.shown.isEmpty());
    }

    // A station that is no byte is refused with a warning; nothing goes to the
    // broadcast address. The read empties both frame boxes first, as every
    // exchange does; the write, refused with its other problems, keeps them.
    void stationRefused_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("frameBoxes");
        QTest::newRow("read, letters") << "abc" << false << "";
        QTest::newRow("read, empty") << "" << false << "";
        QTest::newRow("read, 256") << "256" << false << "";
        QTest::newRow("read, -1") << "-1" << false << "";
        QTest::newRow("write, letters") << "abc" << true << "old";
        // 255.5 goes to the even neighbour 256, which no longer fits a byte.
        QTest::newRow("write, 255.5") << "255.5" << true << "old";
    }
    void stationRefused()
    {
        QFETCH(QString, station);
        QFETCH(bool, write);
        QFETCH(QString, frameBoxes);
        ParameterRig rig([](const QByteArray&) { return FullReply; });
        rig.page.station = station;
        rig.page.SetRow(0, Defaults);
        rig.page.command = QStringLiteral("old");
        rig.page.state = QStringLiteral("old");
        if (write)
            rig.channels.CmdWrite_Click(0);
        else
            rig.channels.cmdRead_Click(0);
        QVERIFY(rig.port.written.isEmpty());
        // An empty log means that the port was not touched at all, so the station is checked
        // before any setting of the port is changed.
        QVERIFY(rig.port.log.isEmpty());
        QCOMPARE(rig.page.command, frameBoxes);
        QCOMPARE(rig.page.state, frameBoxes);
        QCOMPARE(rig.boxes.shown.size(), 1);
        // Named by its caption, never by its object name.
        QVERIFY(rig.boxes.shown[0].prompt.contains(QStringLiteral("“设备地址”")));
        QVERIFY(!rig.boxes.shown[0].prompt.contains(QStringLiteral("txt")));
        QCOMPARE(rig.boxes.shown[0].title, ApplicationTitle());
        QCOMPARE(rig.boxes.shown[0].icon, MessageIcon::Warning);
    }

    // Station, 0x10 for function 16, start register, register count 7, byte count 0E, the data and
    // the check value.
    void writeFrame_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QByteArray>("request");
        // clang-format off
        QTest::newRow("channel 0") << 0 << Defaults << Hex("02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B");
        // A negative number is stored plus 65535, the reverse of the rule for reading: -1 becomes
        // 65534, FF FE, and -100 becomes 65435, FF 9B.
        QTest::newRow("channel 1, negatives") << 1 << QStringList{"10000", "0", "0", "-1", "-100", "500", "0"} << Hex("02 10 00 38 00 07 0E 27 10 00 00 00 00 FF FE FF 9B 01 F4 00 00 C3 90");
        // clang-format on
    }
    void writeFrame()
    {
        QFETCH(int, index);
        QFETCH(QStringList, row);
        QFETCH(QByteArray, request);
        // Answers the read-back too, but the first six bytes of a request are no register reply.
        // That read-back therefore finds no mismatch to report and the message list stays empty.
        ParameterRig rig([](const QByteArray& sent) { return sent.left(6) + Hex("D0 37"); });
        rig.page.SetRow(index, row);
        rig.channels.CmdWrite_Click(index);
        // The write, then its read-back, which shows in no box.
        QCOMPARE(rig.port.written.size(), 2);
        QCOMPARE(rig.port.written[0], request);
        // The read-back asks with function 3 for the same start register and the same count as the
        // write.
        QCOMPARE(rig.port.written[1].mid(1, 5), Hex("03") + request.mid(2, 4));
        QCOMPARE(rig.page.command, SentText(request));
        QCOMPARE(rig.page.state, ReceivedText(request.left(6) + Hex("D0 37")));
        QCOMPARE(rig.waits.first(), 200);
        QCOMPARE(rig.page.lamp, std::optional<Lamp>(Lamp::Yellow));
        QVERIFY(rig.boxes.shown.isEmpty());
        // The write leaves RThreshold alone; only its read-back sets it.
        const QStringList steps = rig.port.log;
        // Emptying the input buffer is the step that marks the start of an exchange. The search
        // begins at 1 to pass over the write's own, so the hit is where the read-back begins.
        const qsizetype readBack = steps.indexOf(QStringLiteral("InputLen=0"), 1);
        QVERIFY(readBack > 0);
        QVERIFY(!steps.mid(0, readBack).join(' ').contains(QStringLiteral("RThreshold")));
        QCOMPARE(rig.page.Row(index), row);
    }

    void writeEcho()
    {
        ParameterRig rig([](const QByteArray&) { return Hex("02 10 00 31 00 07 D0 37"); });
        rig.page.SetRow(0, Defaults);
        rig.channels.CmdWrite_Click(0);
        // Received bytes are shown with a blank before each one; sent bytes have the blank after
        // each, as writeSilentInstrument shows.
        QCOMPARE(rig.page.state, QStringLiteral(" 02 10 00 31 00 07 D0 37"));
    }

    void writeRegistersReturnsReply()
    {
        // 0x90 is function 0x10 with the top bit set, an exception reply. WriteRegisters hands it
        // back as text like any other answer.
        ParameterRig rig([](const QByteArray&) { return Hex("02 90 02 CD C1"); });
        const QString text = rig.channels.WriteRegisters(2, 49, 1, Hex("00 05"));
        QCOMPARE(rig.port.written.size(), 1);
        // Seven bytes of header, two of data and two of check value. There is one request in
        // total, so WriteRegisters itself does no read-back.
        QCOMPARE(rig.port.written[0].size(), 11);
        QCOMPARE(text, QStringLiteral(" 02 90 02 CD C1"));
        rig.port.open = false;
        // On a closed port the returned text is empty, the same as for an instrument that does not
        // answer.
        QCOMPARE(rig.channels.WriteRegisters(2, 49, 1, Hex("00 05")), QString());
    }

    // The range checks only warn, in order, each before the request goes out.
    void rangeChecks_data()
    {
        // The limits belong to the range: 2000 and 20000 pass, while 1999 and 20001 warn and are
        // still written. A value that cannot be stored in its register stops the whole write,
        // whatever the range check said.
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("messages"); // range checks that warn, in order
        QTest::addColumn<int>("stored");          // register value written; -1: nothing sent
        QTest::addColumn<QString>("refusedBox");  // named in the warning when nothing is sent
        // clang-format off
        QTest::newRow("coefficient 1999") << 0 << "1999" << QList<int>{0} << 0x07CF << "";
        QTest::newRow("coefficient 2000") << 0 << "2000" << QList<int>{} << 2000 << "";
        QTest::newRow("coefficient 20000") << 0 << "20000" << QList<int>{} << 20000 << "";
        QTest::newRow("coefficient 20001") << 0 << "20001" << QList<int>{0} << 20001 << "";
        // Shows two messages: the range warning first, then the refusal, since this register takes
        // no negative number.
        QTest::newRow("coefficient -5") << 0 << "-5" << QList<int>{0} << -1 << "通道1 的 电压校正系数：";
        // Without a number there is nothing to compare, so the refusal is the only message.
        QTest::newRow("coefficient letters: no check") << 0 << "abc" << QList<int>{} << -1 << "通道1 的 电压校正系数：";
        QTest::newRow("calibration 1000") << 1 << "1000" << QList<int>{} << 1000 << "";
        QTest::newRow("calibration 1001") << 1 << "1001" << QList<int>{1} << 1001 << "";
        // The check at this offset stays silent here, and the value is stopped by the refusal
        // alone.
        QTest::newRow("calibration -5") << 1 << "-5" << QList<int>{} << -1 << "通道1 的 电压校准值：";
        QTest::newRow("minimum 2000") << 2 << "2000" << QList<int>{} << 2000 << "";
        QTest::newRow("minimum 4000") << 2 << "4000" << QList<int>{2} << 4000 << "";
        QTest::newRow("maximum 60000") << 3 << "60000" << QList<int>{} << 0xEA60 << "";
        QTest::newRow("maximum 60001") << 3 << "60001" << QList<int>{3} << 60001 << "";
        // -30535 + 65535 = 35000, the lowest register value that is read as a negative number.
        QTest::newRow("display minimum 35000 - 65535") << 4 << "-30535" << QList<int>{} << 35000 << "";
        // Above 65535, the most a register holds. Offset 5 has no range check, so the refusal
        // comes alone.
        QTest::newRow("display maximum 70000") << 5 << "70000" << QList<int>{} << -1 << "通道1 的 显示最大值：";
        // Halves go to the even neighbour, so 2.5 is stored as 2 and 3.5 as 4.
        QTest::newRow("unit 2.5") << 6 << "2.5" << QList<int>{} << 2 << "";
        QTest::newRow("unit 3.5") << 6 << "3.5" << QList<int>{} << 4 << "";
        // clang-format on
    }
    void rangeChecks()
    {
        QFETCH(int, offset);
        QFETCH(QString, text);
        QFETCH(QList<int>, messages);
        QFETCH(int, stored);
        QFETCH(QString, refusedBox);
        // The rig gives no answers, so the read-back has nothing to compare and adds no message to
        // those expected.
        ParameterRig rig;
        rig.page.SetRow(0, Defaults);
        rig.page.SetParameterText(offset, 0, text);
        QList<qsizetype> sentWhenShown;
        // Notes how many requests had gone out when a message opened. The comparison with a list
        // of zeros below proves that the warnings come before the write.
        rig.boxes.onShow = [&] { sentWhenShown << rig.port.written.size(); };
        rig.channels.CmdWrite_Click(0);

        QList<RecordedMessage> expected;
        for (int check : messages)
            expected << RangeMessage(check);
        if (stored < 0) {
            QVERIFY(rig.port.written.isEmpty());
            QCOMPARE(rig.boxes.shown.mid(0, expected.size()), expected);
            // Whatever was refused, there is one further message, and it is the last.
            QCOMPARE(rig.boxes.shown.size(), expected.size() + 1);
            const RecordedMessage& warning = rig.boxes.shown.last();
            QVERIFY2(warning.prompt.contains(refusedBox), qPrintable(warning.prompt));
            QVERIFY2(!warning.prompt.contains(QStringLiteral("txt")), qPrintable(warning.prompt));
            QCOMPARE(warning.title, ApplicationTitle());
            QCOMPARE(warning.icon, MessageIcon::Warning);
            return;
        }
        QCOMPARE(rig.boxes.shown, expected);
        QCOMPARE(sentWhenShown, QList<qsizetype>(expected.size(), 0));
        QCOMPARE(rig.port.written.size(), 2); // the write and its read-back
        QVERIFY(CheckValueRight(rig.port.written[0]));
        QList<int> words{10000, 100, 2000, 5000, 0, 100, 4};
        // Just the edited register may differ from the default row.
        words[offset] = stored;
        QCOMPARE(WrittenWords(rig.port.written[0]), words);
    }

    void twoFailingChecks()
    {
        ParameterRig rig;
        rig.page.SetRow(2, {"1999", "100", "2001", "5000", "0", "100", "4"});
        rig.channels.CmdWrite_Click(2);
        QCOMPARE(rig.boxes.shown, (QList<RecordedMessage>{RangeMessage(0), RangeMessage(2)}));
        QCOMPARE(rig.port.written.size(), 2); // the write and its read-back
        QCOMPARE(WrittenWords(rig.port.written[0]), (QList<int>{1999, 100, 2001, 5000, 0, 100, 4}));
        // The low byte of the start register: channel 2 starts at 49 + 2 * 7 = 63.
        QCOMPARE(static_cast<std::uint8_t>(rig.port.written[0][3]), 63);
    }

    void messagesExact()
    {
        // The sizes are compared first, since a missing text would make at() in the loop run past
        // the end of the list.
        QCOMPARE(qsizetype(RangeChecks.size()), RangeTexts.size());
        for (std::size_t check = 0; check < RangeChecks.size(); ++check)
            QCOMPARE(QString::fromUtf8(RangeChecks[check].message), RangeTexts.at(qsizetype(check)));
        QCOMPARE(ApplicationTitle(), QStringLiteral("VX2810-4多功能电压采集仪-Halvorix"));
    }

    void refusedBoxesAllNamed()
    {
        ParameterRig rig;
        rig.page.SetRow(1, {"10000", "x", "2000", "5000", "0", "70000", "4"});
        // Index 1 is the second row and is named 通道2 in the message, as the operator counts from
        // one. Both bad boxes appear in a single message, so they can be corrected together.
        rig.channels.CmdWrite_Click(1);
        QVERIFY(rig.port.written.isEmpty());
        QCOMPARE(rig.boxes.shown.size(), 1);
        // By row and caption, as the operator reads the grid.
        QCOMPARE(rig.boxes.shown[0].prompt,
                 QStringLiteral("未发送写参数命令。\n通道2 的 电压校准值：不是数字\n"
                                "通道2 的 显示最大值：70000 不能存为0-65535的寄存器值"));
    }

    void writeClosedPort()
    {
        ParameterRig rig;
        rig.port.open = false;
        rig.page.command = QStringLiteral("old");
        rig.page.state = QStringLiteral("old");
        rig.page.SetRow(0, {"1999", "100", "2000", "5000", "0", "100", "4"});
        rig.channels.CmdWrite_Click(0);
        // The row is checked before the port is tried, so the range warning appears even though
        // nothing can be sent.
        QCOMPARE(rig.boxes.shown, QList<RecordedMessage>{RangeMessage(0)});
        QVERIFY(rig.port.written.isEmpty());
        QCOMPARE(rig.page.command, QString());
        QCOMPARE(rig.page.state, QString());
        QVERIFY(!rig.page.lamp);
    }

    void writeSilentInstrument()
    {
        ParameterRig rig;
        rig.page.SetRow(0, Defaults);
        rig.channels.CmdWrite_Click(0);
        // The box still shows the write: the read-back that followed it did not put its own
        // request there.
        QCOMPARE(rig.page.command,
                 QStringLiteral("02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B "));
        QCOMPARE(rig.page.state, QString());
    }

    // The row operation holds the gate while a range message is open: a tick is
    // dropped and a click waits until the write is done.
    void writeHoldsGateDuringMessage()
    {
        ParameterRig rig([](const QByteArray&) { return FullReply; });
        rig.page.SetRow(0, {"1999", "100", "2000", "5000", "0", "100", "4"});
        bool tickRan = true;
        rig.boxes.onShow = [&] {
            rig.boxes.onShow = {};
            // RunTick returns false when the gate is held, and the tick's work is then dropped,
            // not queued.
            tickRan = rig.gate.RunTick([] {});
            rig.channels.cmdRead_Click(1);
            // The click returned without sending: it is kept for later, and the write itself has
            // not gone out yet either.
            QVERIFY(rig.port.written.isEmpty());
        };
        rig.channels.CmdWrite_Click(0);
        QVERIFY(!tickRan);
        // The write and its read-back, then the read that waited.
        QTRY_COMPARE(rig.port.written.size(), 3);
        QCOMPARE(static_cast<std::uint8_t>(rig.port.written[0][1]), 16);
        QCOMPARE(rig.port.written[2], Hex("02 03 00 38 00 07 85 F6"));
        QCOMPARE(rig.page.Row(1), Defaults);
    }

    // Every write that went out is read back and compared: the frame boxes
    // and the lamp stay as the write left them; a register that reads back
    // otherwise is named with both values.
    void readBackAfterWrite_data()
    {
        QTest::addColumn<QString>("answer"); // how the instrument answers the read-back
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::newRow("as written") << "same" << int(CheckVerdict::Verified) << "已核对" << QString();
        QTest::newRow("first register one higher")
            << "plus one" << int(CheckVerdict::Mismatch) << "不一致：通道1 电压校正系数"
            << "通道1 写入后读回的参数与写入的不一致：\n电压校正系数：写入 10000，读回 10001";
        // A read-back that fails to arrive or arrives damaged proves nothing about the registers.
        // It is reported in the pane text and opens no message box, unlike a mismatch.
        QTest::newRow("no reply") << "none" << int(CheckVerdict::Unverified) << "未核对：无应答" << QString();
        QTest::newRow("bad check value") << "bad crc" << int(CheckVerdict::Unverified) << "未核对：校验错" << QString();
    }
    void readBackAfterWrite()
    {
        QFETCH(QString, answer);
        QFETCH(int, verdict);
        QFETCH(QString, pane);
        QFETCH(QString, message);
        QByteArray lastWrite;
        ParameterRig rig([&](const QByteArray& request) {
            if (request[1] == 16) {
                lastWrite = request;
                // The normal answer to a write: its first six bytes, station to register count,
                // with a new check value.
                return Framed(request.left(6));
            }
            // The first read and the read-back both use function 3; whether a write has been seen
            // yet tells them apart.
            if (lastWrite.isEmpty())
                return FullReply; // the read before the write
            if (answer == "none")
                return QByteArray();
            QByteArray reply = ReadBackReply(lastWrite, answer == "plus one" ? 1 : 0);
            // Inverting a byte changes it whatever its value was, so the check value is certain to
            // be wrong while the data stays right.
            if (answer == "bad crc")
                reply[reply.size() - 1] = static_cast<char>(~reply[reply.size() - 1]);
            return reply;
        });
        QList<WriteCheck> checks;
        rig.channels.SetWriteCheckListener([&](const WriteCheck& check) { checks << check; });
        // Gives the channel the register values known before the write, which check.before is
        // compared with below.
        rig.channels.cmdRead_Click(0);
        rig.page.SetRow(0, Defaults);
        rig.channels.CmdWrite_Click(0);

        // The read, the write and the read-back, in that order, so index 1 below is the write.
        QCOMPARE(rig.port.written.size(), 3);
        QCOMPARE(rig.page.command, SentText(rig.port.written[1]));
        QCOMPARE(rig.page.state, ReceivedText(Framed(rig.port.written[1].left(6))));
        QCOMPARE(rig.page.lamp, std::optional<Lamp>(Lamp::Yellow));
        QCOMPARE(checks.size(), 1);
        const WriteCheck& check = checks[0];
        QCOMPARE(int(check.verdict), verdict);
        QCOMPARE(CheckText(check), pane);
        QCOMPARE(check.channel, 0);
        QCOMPARE(check.station, 2);
        QCOMPARE(check.written, (std::array<std::uint16_t, 7>{10000, 100, 2000, 5000, 0, 100, 4}));
        // The values before are those the read found.
        QCOMPARE(check.before[0], std::optional<std::uint16_t>(10000));
        QCOMPARE(check.before[6], std::optional<std::uint16_t>(4));
        QVERIFY(check.time.isValid());
        QStringList shown;
        for (const RecordedMessage& box : rig.boxes.shown)
            shown << box.prompt;
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A write that did not go out is not read back.
    void noReadBackWithoutAWrite()
    {
        ParameterRig rig;
        rig.port.open = false;
        QList<WriteCheck> checks;
        // The listener is told about a write that went out, so on a closed port it must not be
        // called.
        rig.channels.SetWriteCheckListener([&](const WriteCheck& check) { checks << check; });
        rig.page.SetRow(0, Defaults);
        rig.channels.CmdWrite_Click(0);
        QVERIFY(rig.port.written.isEmpty());
        QVERIFY(checks.isEmpty());
    }

    void copyRow()
    {
        ParameterRig rig;
        // An empty text and one that is no number are included to show that copying takes the
        // texts as they stand, without checking or rewriting them.
        const QStringList row{"10000", "100", "2000", "5000", "", " 1,5x", "4"};
        rig.page.SetRow(0, row);
        rig.page.command = QStringLiteral("cmd");
        rig.page.state = QStringLiteral("state");
        rig.channels.cmdSetAsOne_Click();
        for (int Index = 0; Index < ChannelCount; ++Index)
            QCOMPARE(rig.page.Row(Index), row);
        // Copying stays within the page: no step reaches the port, and the frame boxes keep their
        // texts.
        QVERIFY(rig.port.log.isEmpty());
        QCOMPARE(rig.page.command, QStringLiteral("cmd"));
        QCOMPARE(rig.page.state, QStringLiteral("state"));
        QVERIFY(rig.boxes.shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChannelParameters)
#include "test_channel_parameters.moc"
