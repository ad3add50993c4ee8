/*
 * Checks both framings of a Modbus message: the serial one with its checksum and the TCP one with
 * its seven-byte header. Frames are built from unit, function and payload and compared byte for
 * byte, then the reader is fed gateway streams and asked for messages until it has none left. Each
 * stream is run whole and byte by byte, and both runs must give the same faults and leave the same
 * number of bytes held.
 */
#include "WireBytes.h"
#include "codec/Frames.h"
#include "codec/MbapReader.h"
#include "codec/ModbusFrame.h"

#include <QtTest>

Q_DECLARE_METATYPE(MbapFault)

class TestMbap : public QObject {
    Q_OBJECT

private slots:
    // The RTU framing: built once for every request, parsed back the same.
    void rtuFrames()
    {
        QCOMPARE(RtuOf({2, 3, Hex("00 00 00 10")}), Hex("02 03 00 00 00 10 44 35"));
        QCOMPARE(BuildReadRequest(2, 3, 0, 16), RtuOf({2, 3, Hex("00 00 00 10")}));
        // The last two bytes are the checksum, so changing the final 35 to 36 must lose the frame.
        // Three bytes cannot hold unit, function and checksum, and are refused as well.
        const std::optional<ModbusFrame> parsed = FrameFromRtu(Hex("02 03 00 00 00 10 44 35"));
        QVERIFY(parsed);
        QCOMPARE(*parsed, (ModbusFrame{2, 3, Hex("00 00 00 10")}));
        QVERIFY(!FrameFromRtu(Hex("02 03 00 00 00 10 44 36")));
        QVERIFY(!FrameFromRtu(Hex("02 03 44")));
        QVERIFY(FrameFromRtu(RtuOf({9, 0x83, Hex("02")})));
    }

    void byteCount_data()
    {
        QTest::addColumn<ModbusFrame>("frame");
        QTest::addColumn<bool>("contradicts");
        // The first payload byte is the count: 04 with four bytes after it agrees, 04 with two or
        // 02 with three does not.
        QTest::newRow("read, right") << ModbusFrame{1, 3, Hex("04 00 01 00 02")} << false;
        QTest::newRow("read, too few") << ModbusFrame{1, 3, Hex("04 00 01")} << true;
        QTest::newRow("read, too many") << ModbusFrame{1, 4, Hex("02 00 01 00")} << true;
        QTest::newRow("read, no count") << ModbusFrame{1, 3, QByteArray()} << true;
        QTest::newRow("coils, right") << ModbusFrame{1, 1, Hex("01 05")} << false;
        // Here 02 is an exception code. Taken for a byte count it would promise two bytes that are
        // not there, so the check has to look at the function first.
        QTest::newRow("exception") << ModbusFrame{1, 0x83, Hex("02")} << false;
        QTest::newRow("write echo") << ModbusFrame{1, 16, Hex("00 31 00 07")} << false;
    }
    void byteCount()
    {
        QFETCH(ModbusFrame, frame);
        QFETCH(bool, contradicts);
        QCOMPARE(ByteCountContradicts(frame), contradicts);
    }

    void header()
    {
        // The length 00 06 covers unit, function and four payload bytes; no checksum follows.
        QCOMPARE(MbapOf({2, 3, Hex("00 00 00 10")}, 0x1234), Hex("12 34 00 00 00 06 02 03 00 00 00 10"));
    }

    // What the gateway sent, whole and in one-byte pieces.
    void messages_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("awaited");
        QTest::addColumn<QList<MbapFault>>("faults");
        QTest::addColumn<int>("held");
        using F = MbapFault;
        const QByteArray good = Hex("00 07 00 00 00 07 02 03 04 00 01 00 02");
        QTest::newRow("good") << good << 7 << QList<F>{F::None} << 0;
        QTest::newRow("two in one read") << good + good << 7 << QList<F>{F::None, F::None} << 0;
        QTest::newRow("half a message") << good.left(9) << 7 << QList<F>{} << 9;
        QTest::newRow("header only") << good.left(5) << 7 << QList<F>{} << 5;
        // The late answer is reported and also taken out of the buffer, so it cannot block the one
        // awaited.
        QTest::newRow("an earlier transaction") << good << 6 << QList<F>{F::Transaction} << 0;
        QTest::newRow("protocol 1") << Hex("00 07 00 01 00 07 02") << 7 << QList<F>{F::Protocol} << 0;
        // Lengths 0 and 1 leave no room for unit and function. 255 is one above the largest Modbus
        // message, and it is reported without waiting for a body.
        QTest::newRow("length 0") << Hex("00 07 00 00 00 00 02") << 7 << QList<F>{F::Length} << 0;
        QTest::newRow("length 1") << Hex("00 07 00 00 00 01 02") << 7 << QList<F>{F::Length} << 0;
        QTest::newRow("length 255") << Hex("00 07 00 00 00 FF 02") << 7 << QList<F>{F::Length} << 0;
        QTest::newRow("length says more than the count")
            << Hex("00 07 00 00 00 08 02 03 04 00 01 00 02 00") << 7 << QList<F>{F::ByteCount} << 0;
        QTest::newRow("count says more than the length")
            << Hex("00 07 00 00 00 06 02 03 06 00 01 00") << 7 << QList<F>{F::ByteCount} << 0;
        QTest::newRow("exception") << Hex("00 07 00 00 00 03 02 83 02") << 7 << QList<F>{F::None} << 0;
        // The garbage also has a wrong transaction and an impossible length; expecting Protocol
        // fixes which check comes first.
        QTest::newRow("good, then garbage")
            << good + Hex("FF FF FF FF FF FF FF") << 7 << QList<F>{F::None, F::Protocol} << 0;
    }
    void messages()
    {
        QFETCH(QByteArray, stream);
        QFETCH(int, awaited);
        QFETCH(QList<MbapFault>, faults);
        QFETCH(int, held);
        for (const bool bytewise : {false, true}) {
            MbapReader reader;
            QList<MbapFault> got;
            const auto drain = [&] {
                // Ends when Next has no complete message to give, so a faulty message must use up
                // its bytes too, or this would loop forever.
                while (const std::optional<MbapMessage> m = reader.Next(static_cast<std::uint16_t>(awaited)))
                    got.append(m->fault);
            };
            if (bytewise) {
                for (const char c : stream) {
                    reader.Feed(QByteArray(1, c));
                    drain();
                }
            } else {
                reader.Feed(stream);
                drain();
            }
            QCOMPARE(got, faults);
            QCOMPARE(reader.Held(), held);
        }
    }
};

QTEST_GUILESS_MAIN(TestMbap)
#include "test_mbap.moc"
