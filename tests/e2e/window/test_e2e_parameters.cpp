/*
 * Clicks the read, write and copy buttons of the parameter grid in a real window and compares the
 * frames the simulated instrument received, the texts in the grid and the message boxes. Each test
 * starts its own rig, so no state passes from one to the next, and rig.Requests() lists the frames
 * in the order they were sent. The single-channel buttons have finished when click() returns. The
 * batch buttons run on Timer1, so those tests keep the event loop turning until the timer stops
 * before they compare anything.
 */
#include "WindowRig.h"

#include "ui/TextBoxes.h"
#include "ui/status/ElidedLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstddef>

namespace {

// The texts of a row's seven boxes after a read from an instrument that has not been written to,
// in register order.
const QStringList instrumentDefaults = {"10000", "0", "0", "5000", "0", "1000", "4"};

} // namespace

// The parameter grid through its buttons, against the virtual instrument.
class TestE2eParameters : public QObject {
    Q_OBJECT

private slots:
    // The start registers step by seven, 0x31, 0x38, 0x3F and 0x46, so the rows read 49 to 55, 56
    // to 62, 63 to 69 and 70 to 76 without overlap.
    void readEachChannel()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        const QList<QByteArray> frames = {Hex("02 03 00 31 00 07 55 F4"), Hex("02 03 00 38 00 07 85 F6"),
                                          Hex("02 03 00 3F 00 07 34 37"), Hex("02 03 00 46 00 07 E5 EE")};
        for (int Index = 0; Index < 4; ++Index) {
            rig.c().cmdRead.at(static_cast<std::size_t>(Index))->click();
            QCOMPARE(rig.Requests().last(), frames[Index]);
            QCOMPARE(ParameterRowTexts(rig.c(), Index), instrumentDefaults);
            // The reply has 19 bytes: station, function and byte count, 14 bytes for seven
            // registers and two check bytes. The box shows a space and two hex digits for each,
            // hence 57 characters.
            QCOMPARE(Text(rig.c().txtState).size(), 3 * 19);
            QCOMPARE(FrontLamp(rig.c()), Lamp::Yellow);
        }
        QCOMPARE(rig.c().lblCounter->text(), QStringLiteral("0"));
    }

    void writeGoesOutByteForByteAndReadsBack_data()
    {
        QTest::addColumn<int>("Index");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("frame");
        // clang-format off
        QTest::newRow("channel 0") << 0 << QStringList{"10000", "100", "2000", "5000", "0", "100", "4"} << Hex("02 10 00 31 00 07 0E 27 10 00 64 07 D0 13 88 00 00 00 64 00 04 BF 3B");
        // A negative value goes out as 65535 minus its magnitude: -1 becomes 65534, FF FE, and
        // -100 becomes 65435, FF 9B. Reading has to turn both into the same texts again, so the
        // two directions must change together.
        QTest::newRow("channel 1 negatives") << 1 << QStringList{"10000", "0", "0", "-1", "-100", "500", "0"} << Hex("02 10 00 38 00 07 0E 27 10 00 00 00 00 FF FE FF 9B 01 F4 00 00 C3 90");
        // clang-format on
    }
    void writeGoesOutByteForByteAndReadsBack()
    {
        QFETCH(int, Index);
        QFETCH(QStringList, values);
        QFETCH(QByteArray, frame);
        WindowRig rig;
        QVERIFY(rig.Start());
        SetParameterRow(rig.c(), Index, values);
        rig.c().CmdWrite.at(static_cast<std::size_t>(Index))->click();
        // The write, then its read-back of the same seven registers.
        const QList<QByteArray> requests = rig.Requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].toHex(' '), frame.toHex(' '));
        // The function is replaced by 3 and the rest is cut from the write, so 02 10 00 31 00 07
        // gives 02 03 00 31 00 07. The check value is left out because it differs between the two
        // frames.
        QCOMPARE(requests[1].left(6).toHex(' '), (frame.left(1) + Hex("03") + frame.mid(2, 4)).toHex(' '));
        QVERIFY(rig.boxes.shown.isEmpty());
        // The echo: station, 16, start, count, check value.
        QCOMPARE(Text(rig.c().txtState).size(), 3 * 8);
        QVERIFY(Text(rig.c().txtState).startsWith(" 02 10 00"));

        // The row is blanked first, so the texts compared below must have come from the instrument
        // and not from what was typed before the write.
        SetParameterRow(rig.c(), Index, {"", "", "", "", "", "", ""});
        rig.c().cmdRead.at(static_cast<std::size_t>(Index))->click();
        QCOMPARE(ParameterRowTexts(rig.c(), Index), values);
    }

    // The instrument keeps another value, or leaves the read-back unanswered:
    // the status bar says so, and a register kept otherwise is named in a box.
    void readBackShowsWhatTheInstrumentKept_data()
    {
        QTest::addColumn<QString>("faults");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<int>("boxes");
        QTest::newRow("kept as written") << "" << "已核对" << 0;
        QTest::newRow("kept one higher") << "alter-write" << "不一致：通道2 电压校正系数" << 1;
        QTest::newRow("read-back unanswered") << "drop-read-back" << "未核对：无应答" << 0;
    }
    void readBackShowsWhatTheInstrumentKept()
    {
        QFETCH(QString, faults);
        QFETCH(QString, pane);
        QFETCH(int, boxes);
        WindowRig rig;
        QVERIFY(rig.Start());
        rig.sim.SetFaults(faults);
        SetParameterRow(rig.c(), 1, {"10000", "0", "0", "5000", "0", "1000", "4"});
        rig.c().CmdWrite[1]->click();
        // The label is looked up by object name; if it is renamed in the window, findChild returns
        // null and the test stops at the next line.
        auto* check = rig.window->findChild<ElidedLabel*>(QStringLiteral("lblWriteCheck"));
        QVERIFY(check);
        QCOMPARE(check->FullText(), pane);
        QCOMPARE(rig.boxes.shown.size(), boxes);
        if (boxes > 0)
            QVERIFY2(rig.boxes.shown[0].prompt.contains(QStringLiteral("电压校正系数：写入 10000，读回 10001")),
                     qPrintable(rig.boxes.shown[0].prompt));
        // The received-frame box holds the write's echo, as ever.
        QVERIFY(Text(rig.c().txtState).startsWith(QStringLiteral(" 02 10 00 38")));
        QVERIFY(rig.sim.Errors().isEmpty());
    }

    void readAllSendsFourReadsOneEveryTick()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        rig.c().cmdReadAll->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.c().Timer1->isActive(), 6000);
        const QList<SimEvent> reads = rig.RequestEvents();
        QCOMPARE(reads.size(), 4);
        for (int Index = 0; Index < 4; ++Index) {
            QCOMPARE(quint8(reads[Index].bytes[3]), quint8(49 + 7 * Index));
            QCOMPARE(ParameterRowTexts(rig.c(), Index), instrumentDefaults);
        }
        for (int i = 1; i < 4; ++i) {
            const auto gap = (reads[i].micros - reads[i - 1].micros) / 1000;
            QVERIFY2(gap > 450 && gap < 900, qPrintable(QString::number(gap)));
        }
        // The batch counter stands one past the last channel, index 3, once the batch is done.
        QCOMPARE(rig.probe().Batch().BatchChannel(), std::int16_t(4));
    }

    void closedPortPassesFourTicksWithNothingSent()
    {
        WindowRig rig;
        // COM30 has no entry in the port list, so start-up leaves the port closed.
        QVERIFY(rig.Start({}, "30,9600\r\n"));
        SetParameterRow(rig.c(), 2, {"1", "2", "3", "4", "5", "6", "7"});
        rig.c().cmdReadAll->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.c().Timer1->isActive(), 6000);
        QCOMPARE(rig.probe().Batch().BatchChannel(), std::int16_t(4));
        QVERIFY(rig.Requests().isEmpty());
        QVERIFY(rig.c().txtCommand->text().isEmpty());
        QVERIFY(Text(rig.c().txtState).isEmpty());
        QCOMPARE(ParameterRowTexts(rig.c(), 2), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    }

    // The operator takes 900 ms to close the warning of row "2": the tick that
    // comes meanwhile is skipped, channel 1 is written after the box is closed
    // and the batch goes on with channels 2 and 3.
    void writeAllWaitsForAnOpenRangeWarning()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        for (int Index = 0; Index < 4; ++Index)
            SetParameterRow(rig.c(), Index, {"10000", "0", "0", "5000", "0", "1000", QString::number(Index)});
        // 1999 lies one below the lower limit of 2000, so this row alone raises the warning. The
        // box warns but does not hold the write back.
        rig.c().txtVoltageA[1]->setText("1999");
        QList<int> requestsWhileOpen;
        // This runs while the box counts as open. qWait keeps the event loop turning, so timer
        // ticks do arrive and the batch itself has to hold them off.
        rig.boxes.onShow = [&] {
            QTest::qWait(900);
            requestsWhileOpen << int(rig.Requests().size());
        };
        rig.c().cmdWriteAll->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.c().Timer1->isActive(), 8000);

        QCOMPARE(rig.boxes.shown.size(), 1);
        QCOMPARE(rig.boxes.shown[0].prompt,
                 QStringLiteral("电压系数范围为2000-20000，对应系数为0.2-2，您设置的系数不在范围内"));
        QCOMPARE(rig.boxes.shown[0].title, QStringLiteral("VX2810-4多功能电压采集仪-Halvorix"));
        QCOMPARE(rig.boxes.shown[0].icon, MessageIcon::None);
        // Only channel 0 went out while the box was open, with its read-back.
        QCOMPARE(requestsWhileOpen, QList<int>{2});
        QList<QByteArray> writes = rig.Requests();
        QCOMPARE(writes.size(), 8);
        for (int Index = 0; Index < 4; ++Index) {
            // Requests alternate between write and read-back. Taking out position Index + 1
            // removes the read-back just behind write number Index, since the earlier ones are
            // already gone, and what stays in the list is the four writes in order.
            const QByteArray readBack = writes.takeAt(Index + 1);
            QCOMPARE(quint8(readBack[1]), quint8(3));
            QCOMPARE(quint8(readBack[3]), quint8(49 + 7 * Index));
        }
        for (int Index = 0; Index < 4; ++Index) {
            QCOMPARE(quint8(writes[Index][1]), quint8(16));
            QCOMPARE(quint8(writes[Index][3]), quint8(49 + 7 * Index));
        }
        // Seven header bytes come first, so mid(7, 2) is the first register, and 0x07CF is 1999.
        QCOMPARE(Hex("07 CF"), writes[1].mid(7, 2)); // 1999 written as typed
        QCOMPARE(rig.probe().Batch().BatchChannel(), std::int16_t(4));
    }

    void copyRowOneToTheOthers()
    {
        WindowRig rig;
        QVERIFY(rig.Start());
        SetParameterRow(rig.c(), 0, {"10000", "100", "2000", "5000", "0", "100", ""});
        rig.c().txtCommand->setText("kept");
        rig.c().cmdSetAsOne->click();
        for (int Index = 1; Index < 4; ++Index)
            QCOMPARE(ParameterRowTexts(rig.c(), Index),
                     (QStringList{"10000", "100", "2000", "5000", "0", "100", ""}));
        QVERIFY(rig.Requests().isEmpty());
        QCOMPARE(rig.c().txtCommand->text(), QStringLiteral("kept"));
    }
};

// QTEST_MAIN sets up the QApplication that the widgets need. The moc include belongs at the end
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestE2eParameters)
#include "test_e2e_parameters.moc"
