#include "parameters/ParameterBatch.h"

#include "ParameterRig.h"

#include <QTimer>
#include <QtTest>

namespace {

// Reply to a read of channel c: register k holds 10 x c + k.
QByteArray ChannelReply(const QByteArray& request)
{
    const int channel = (static_cast<std::uint8_t>(request[3]) - 49) / 7;
    QByteArray reply = Hex("02 03 0E");
    for (int k = 0; k < RegistersPerChannel; ++k) {
        reply.append('\0');
        reply.append(static_cast<char>(10 * channel + k));
    }
    return reply + Hex("00 00");
}

QStringList ChannelRow(int channel)
{
    QStringList row;
    for (int k = 0; k < RegistersPerChannel; ++k)
        row << QString::number(10 * channel + k);
    return row;
}

// Channel and function of every request sent: "R0" a read of channel 0, "W2" a write of channel 2.
QStringList Requests(const QList<QByteArray>& written)
{
    QStringList requests;
    for (const QByteArray& frame : written)
        requests << QStringLiteral("%1%2")
                        .arg(frame[1] == 3 ? QLatin1Char('R') : QLatin1Char('W'))
                        .arg((static_cast<std::uint8_t>(frame[3]) - 49) / 7);
    return requests;
}

const QStringList Defaults{"10000", "100", "2000", "5000", "0", "100", "4"};

struct BatchRig : ParameterRig {
    QTimer Timer1;
    ParameterBatch batch{channels, gate, Timer1, boxes};

    BatchRig() : ParameterRig(ChannelReply)
    {
        for (int Index = 0; Index < ChannelCount; ++Index)
            page.SetRow(Index, Defaults);
    }
};

} // namespace

class TestParameterBatch : public QObject {
    Q_OBJECT

private slots:
    void readAll()
    {
        BatchRig rig;
        QVERIFY(!rig.Timer1.isActive());
        QCOMPARE(rig.batch.BatchChannel(), 0);
        QCOMPARE(rig.batch.BatchMode(), QString());
        rig.batch.cmdReadAll_Click();
        QVERIFY(rig.Timer1.isActive());
        QCOMPARE(rig.Timer1.interval(), 600);
        QCOMPARE(rig.batch.BatchMode(), QStringLiteral("READ"));
        QVERIFY(rig.port.written.isEmpty());

        for (int tick = 0; tick < ChannelCount; ++tick) {
            QCOMPARE(rig.batch.BatchChannel(), tick);
            QVERIFY(rig.Timer1.isActive());
            rig.batch.Timer1_Timer();
        }
        QVERIFY(!rig.Timer1.isActive());
        QCOMPARE(rig.batch.BatchChannel(), 4);
        QCOMPARE(rig.port.written,
                 (QList<QByteArray>{Hex("02 03 00 31 00 07 55 F4"), Hex("02 03 00 38 00 07 85 F6"),
                                    Hex("02 03 00 3F 00 07 34 37"), Hex("02 03 00 46 00 07 E5 EE")}));
        for (int Index = 0; Index < ChannelCount; ++Index)
            QCOMPARE(rig.page.Row(Index), ChannelRow(Index));

        // A late tick after the end does nothing.
        rig.batch.Timer1_Timer();
        QCOMPARE(rig.port.written.size(), 4);
    }

    // A station that is no byte refuses every channel of the batch, with one
    // warning for the batch; a new batch warns again.
    void readAllWithAStationThatIsNoByte()
    {
        BatchRig rig;
        rig.page.station = QStringLiteral("abc");
        for (int run = 1; run <= 2; ++run) {
            rig.batch.cmdReadAll_Click();
            for (int tick = 0; tick < ChannelCount; ++tick)
                rig.batch.Timer1_Timer();
            QVERIFY(!rig.Timer1.isActive());
            QCOMPARE(rig.batch.BatchChannel(), 4);
            QVERIFY(rig.port.written.isEmpty());
            QCOMPARE(rig.boxes.shown.size(), run);
        }
        QVERIFY(rig.boxes.shown.last().prompt.startsWith(QStringLiteral("未发送读参数命令。")));
        for (int Index = 0; Index < ChannelCount; ++Index)
            QCOMPARE(rig.page.Row(Index), Defaults);
    }

    // The mode is compared exactly: anything but "READ" writes.
    void writeAll()
    {
        BatchRig rig;
        rig.batch.cmdWriteAll_Click();
        QCOMPARE(rig.batch.BatchMode(), QStringLiteral("WRITE"));
        for (int tick = 0; tick < ChannelCount; ++tick)
            rig.batch.Timer1_Timer();
        // Each write is read back at once.
        QCOMPARE(Requests(rig.port.written), (QStringList{"W0", "R0", "W1", "R1", "W2", "R2", "W3", "R3"}));
        QVERIFY(!rig.Timer1.isActive());
    }

    // A write batch that could not write every channel says which, once, at
    // its end; the frame boxes are as they were.
    void writeAllSaysWhatWasNotWritten_data()
    {
        QTest::addColumn<int>("vanishAfter"); // writes that go out before the port is lost; -1: never
        QTest::addColumn<int>("badRow");      // a row with a box no register can hold; -1: none
        QTest::addColumn<QString>("message"); // empty: none
        QTest::newRow("every channel written") << -1 << -1 << QString();
        QTest::newRow("port lost after channel 1") << 1 << -1 << QStringLiteral("2、3、4");
        QTest::newRow("port lost before channel 1") << 0 << -1 << QStringLiteral("1、2、3、4");
        QTest::newRow("a box of channel 3 refused") << -1 << 2 << QStringLiteral("3");
    }
    void writeAllSaysWhatWasNotWritten()
    {
        QFETCH(int, vanishAfter);
        QFETCH(int, badRow);
        QFETCH(QString, message);
        BatchRig rig;
        if (badRow >= 0)
            rig.page.SetRow(badRow, {"10000", "abc", "2000", "5000", "0", "100", "4"});
        if (vanishAfter == 0)
            rig.port.Vanish();
        rig.port.onOutput = [&](const QByteArray&) {
            if (rig.port.written.size() == vanishAfter)
                rig.port.Vanish();
        };
        rig.batch.cmdWriteAll_Click();
        for (int tick = 0; tick < ChannelCount; ++tick)
            rig.batch.Timer1_Timer();
        QVERIFY(!rig.Timer1.isActive());
        QStringList batchMessages;
        for (const RecordedMessage& shown : rig.boxes.shown) {
            if (shown.prompt.startsWith(QStringLiteral("写入所有参数未完成")))
                batchMessages << shown.prompt;
        }
        if (message.isEmpty()) {
            QVERIFY(batchMessages.isEmpty());
            return;
        }
        QCOMPARE(batchMessages.size(), 1);
        QVERIFY2(batchMessages[0].contains(QStringLiteral("通道 %1 的参数未写入").arg(message)),
                 qPrintable(batchMessages[0]));
        // Started again, the batch says nothing of the last one.
        rig.boxes.shown.clear();
        rig.port.open = true;
        rig.port.onOutput = {};
        rig.page.SetRow(2, Defaults);
        rig.batch.cmdWriteAll_Click();
        for (int tick = 0; tick < ChannelCount; ++tick)
            rig.batch.Timer1_Timer();
        QVERIFY(rig.boxes.shown.isEmpty());
    }

    // A tick while the previous channel's range warning is open is skipped; the
    // channel is written once the warning is closed, and the next tick goes on.
    void tickDuringWarningSkipped()
    {
        BatchRig rig;
        rig.page.grid[0][1] = QStringLiteral("1999");
        rig.boxes.onShow = [&] {
            rig.batch.Timer1_Timer();
            QCOMPARE(rig.batch.BatchChannel(), 1);
        };
        rig.batch.cmdWriteAll_Click();
        rig.batch.Timer1_Timer();
        rig.batch.Timer1_Timer();
        QCOMPARE(rig.boxes.shown.size(), 1);
        QCOMPARE(Requests(rig.port.written), (QStringList{"W0", "R0", "W1", "R1"}));
        QCOMPARE(rig.batch.BatchChannel(), 2);
        rig.batch.Timer1_Timer();
        QCOMPARE(Requests(rig.port.written), (QStringList{"W0", "R0", "W1", "R1", "W2", "R2"}));
    }

    void tickDuringWaitSkipped()
    {
        BatchRig rig;
        rig.onDelay = [&](int) { rig.batch.Timer1_Timer(); };
        rig.batch.cmdReadAll_Click();
        rig.batch.Timer1_Timer();
        QCOMPARE(Requests(rig.port.written), QStringList{"R0"});
        QCOMPARE(rig.batch.BatchChannel(), 1);
    }

    void restartBetweenTicks()
    {
        BatchRig rig;
        rig.batch.cmdWriteAll_Click();
        rig.batch.Timer1_Timer();
        rig.batch.Timer1_Timer();
        rig.batch.Timer1_Timer();
        rig.batch.cmdReadAll_Click();
        QCOMPARE(rig.batch.BatchChannel(), 0);
        QVERIFY(rig.Timer1.isActive());
        for (int tick = 0; tick < ChannelCount; ++tick)
            rig.batch.Timer1_Timer();
        QCOMPARE(Requests(rig.port.written),
                 (QStringList{"W0", "R0", "W1", "R1", "W2", "R2", "R0", "R1", "R2", "R3"}));
        QVERIFY(!rig.Timer1.isActive());
        QCOMPARE(rig.batch.BatchChannel(), 4);
    }

    // A click while a channel's exchange waits starts over from channel 0: the
    // channel that was running does not count for the new batch.
    void restartDuringStep()
    {
        BatchRig rig;
        rig.batch.cmdWriteAll_Click();
        rig.batch.Timer1_Timer();
        rig.batch.Timer1_Timer();
        rig.onDelay = [&](int) {
            rig.onDelay = {};
            rig.batch.cmdReadAll_Click();
        };
        rig.batch.Timer1_Timer();
        QCOMPARE(rig.batch.BatchChannel(), 0);
        QCOMPARE(rig.batch.BatchMode(), QStringLiteral("READ"));
        for (int tick = 0; tick < ChannelCount; ++tick)
            rig.batch.Timer1_Timer();
        // The running channel's write still gets its read-back.
        QCOMPARE(Requests(rig.port.written),
                 (QStringList{"W0", "R0", "W1", "R1", "W2", "R2", "R0", "R1", "R2", "R3"}));
        QVERIFY(!rig.Timer1.isActive());
    }

    // Restarting in the last channel's step keeps the timer running for the new batch.
    void restartDuringLastStep()
    {
        BatchRig rig;
        rig.batch.cmdReadAll_Click();
        for (int tick = 0; tick < 3; ++tick)
            rig.batch.Timer1_Timer();
        rig.onDelay = [&](int) {
            rig.onDelay = {};
            rig.batch.cmdWriteAll_Click();
        };
        rig.batch.Timer1_Timer();
        QVERIFY(rig.Timer1.isActive());
        QCOMPARE(rig.batch.BatchChannel(), 0);
    }

    void closedPort()
    {
        BatchRig rig;
        rig.port.open = false;
        rig.page.command = QStringLiteral("old");
        rig.page.state = QStringLiteral("old");
        rig.batch.cmdReadAll_Click();
        for (int tick = 0; tick < ChannelCount; ++tick)
            rig.batch.Timer1_Timer();
        QVERIFY(rig.port.written.isEmpty());
        QCOMPARE(rig.page.command, QString());
        QCOMPARE(rig.page.state, QString());
        for (int Index = 0; Index < ChannelCount; ++Index)
            QCOMPARE(rig.page.Row(Index), Defaults);
        QVERIFY(!rig.Timer1.isActive());
        QCOMPARE(rig.batch.BatchChannel(), 4);
        QVERIFY(rig.boxes.shown.isEmpty());
    }

    // Timer1's own ticks drive the batch: four of them, then it stops.
    void timerDrivesTheBatch()
    {
        BatchRig rig;
        rig.batch.cmdReadAll_Click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.Timer1.isActive(), 20000);
        QCOMPARE(Requests(rig.port.written), (QStringList{"R0", "R1", "R2", "R3"}));
        QCOMPARE(rig.batch.BatchChannel(), 4);
    }
};

QTEST_GUILESS_MAIN(TestParameterBatch)
#include "test_parameter_batch.moc"
