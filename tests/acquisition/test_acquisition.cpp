#include "FrameTexts.h"
#include "WireBytes.h"
#include "acquisition/Acquisition.h"
#include "exchange/ExchangeRecords.h"
#include "exchange/ExchangeGate.h"

#include "AcquisitionPage.h"
#include "FakeSerialComponent.h"

#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Reply to a read of 16 registers: register k holds (k + 1) x 100, shown as "01.00", "02.00", ...
// Its check value is not right; nothing looks at it.
const QByteArray SixteenRegisters = Hex("02 03 20 00 64 00 C8 01 2C 01 90 01 F4 02 58 02 BC 03 20 "
                                        "03 84 03 E8 04 4C 04 B0 05 14 05 78 05 DC 06 40 8E 5B");

// The acquisition page with an instrument behind a fake port. The scripted
// delay stands for the exchange's waits: onDelay runs inside each of them.
struct Rig {
    FakeSerialComponent port;
    AcquisitionPage page;
    ExchangeGate gate;
    QTimer Timer2;
    QList<int> waits;
    std::function<void(int)> onDelay;
    QStringList trace;
    ExchangeRecords records;
    Acquisition acquisition{port,
                            page,
                            records,
                            page,
                            gate,
                            Timer2,
                            [this](std::int32_t ms) {
                                waits << ms;
                                trace << QStringLiteral("wait %1").arg(ms);
                                if (onDelay)
                                    onDelay(ms);
                                return true;
                            },
                            QLocale::c()};

    explicit Rig(const QByteArray& reply = SixteenRegisters)
    {
        port.open = true;
        port.onOutput = [this, reply](const QByteArray&) { port.Arrive(reply); };
        page.trace = &trace;
    }
    QStringList Readings() const { return QStringList(page.readings.begin(), page.readings.end()); }
};

} // namespace

class TestAcquisition : public QObject {
    Q_OBJECT

private slots:
    void singlePollRequest_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QByteArray>("request"); // empty: nothing is sent
        QTest::addColumn<int>("rThreshold");
        QTest::addColumn<int>("tilesSet"); // tiles filled from the 16-register reply
        // clang-format off
        QTest::newRow("presets") << "2" << "3" << "1" << "16" << Hex("02 03 00 00 00 10 44 35") << 37 << 4;
        QTest::newRow("start 40 count 4") << "2" << "3" << "40" << "4" << Hex("02 03 00 27 00 04 F4 31") << 13 << 4;
        QTest::newRow("start 2") << "2" << "3" << "2" << "16" << Hex("02 03 00 01 00 10 15 F5") << 37 << 4;
        QTest::newRow("station 1 count 1") << "1" << "3" << "1" << "1" << Hex("01 03 00 00 00 01 84 0A") << 7 << 1;
        QTest::newRow("function 4") << "2" << "4" << "1" << "16" << Hex("02 04 00 00 00 10 F1 F5") << 37 << 4;
        QTest::newRow("all 255") << "255" << "3" << "255" << "255" << Hex("FF 03 00 FE 00 FF 71 A4") << 515 << 4;
        QTest::newRow("start 1.9 is address 0") << "2" << "3" << "1.9" << "16" << Hex("02 03 00 00 00 10 44 35") << 37 << 4;
        QTest::newRow("start 0 sends nothing") << "2" << "3" << "0" << "16" << QByteArray() << 0 << 0;
        // The request rounds the count down, the decoding rounds it to the nearest, halves to even.
        QTest::newRow("count 16.7") << "2" << "3" << "1" << "16.7" << Hex("02 03 00 00 00 10 44 35") << 37 << 4;
        QTest::newRow("count 1.7 decodes 2") << "2" << "3" << "1" << "1.7" << Hex("02 03 00 00 00 01 84 39") << 7 << 2;
        QTest::newRow("count 2.5 decodes 2") << "2" << "3" << "1" << "2.5" << Hex("02 03 00 00 00 02 C4 38") << 9 << 2;
        QTest::newRow("count 3.5 decodes 4") << "2" << "3" << "1" << "3.5" << Hex("02 03 00 00 00 03 05 F8") << 11 << 4;
        // clang-format on
    }
    void singlePollRequest()
    {
        QFETCH(QString, station);
        QFETCH(QString, function);
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(QByteArray, request);
        QFETCH(int, rThreshold);
        QFETCH(int, tilesSet);
        Rig rig;
        rig.page.texts = {station, function, start, count};
        rig.acquisition.comDoOnce_Click();

        QStringList readings{"0", "0", "0", "0"};
        for (int k = 0; k < tilesSet; ++k)
            readings[k] = QStringLiteral("%1.00").arg(k + 1, 2, 10, QLatin1Char('0'));
        QCOMPARE(rig.Readings(), readings);
        if (request.isEmpty()) {
            QVERIFY(rig.port.written.isEmpty());
            QVERIFY(rig.page.commandTexts.isEmpty());
            QVERIFY(rig.page.stateTexts.isEmpty());
            QVERIFY(!rig.page.lamp);
            QCOMPARE(rig.page.counter, 0);
            QVERIFY(rig.page.Marked(AcquisitionBox::StartID));
            return;
        }
        QCOMPARE(rig.port.written, QList<QByteArray>{request});
        QCOMPARE(rig.port.rThreshold, rThreshold);
        QVERIFY(rig.page.marks.empty());
    }

    // The whole poll in order: frame boxes emptied, lamp, request, the two waits
    // with the green lamp between, counter, decoding, then the reply text, written once.
    void pollOrder()
    {
        Rig rig(Hex("02 03 04 04 D2 00 05 00 00"));
        rig.page.texts.count = QStringLiteral("2");
        rig.acquisition.comDoOnce_Click();
        const QString reply = QStringLiteral(" 02 03 04 04 D2 00 05 00 00");
        QCOMPARE(rig.trace, (QStringList{"txtState=", "txtCommand=", "Lamp=Yellow",
                                         "txtCommand=02 03 00 00 00 02 C4 38 ", "wait 100", "Lamp=Connected",
                                         "wait 100", "lblCounter=1", "txtValue1(0)=12.34",
                                         "txtValue1(1)=00.05", "txtState=" + reply}));
        QCOMPARE(rig.port.log, (QStringList{"InputLen=0", "InBufferCount=0", "InputMode=1", "RThreshold=9",
                                            "Output=02 03 00 00 00 02 C4 38", "InBufferCount?", "Input?"}));
        QCOMPARE(rig.Readings(), (QStringList{"12.34", "00.05", "0", "0"}));
        QCOMPARE(rig.page.counter, 1);
    }

    void closedPort()
    {
        Rig rig;
        rig.port.open = false;
        rig.page.command = QStringLiteral("old");
        rig.page.counter = 5;
        rig.acquisition.comDoOnce_Click();
        QVERIFY(rig.port.written.isEmpty());
        QCOMPARE(rig.page.command, QString());
        QCOMPARE(rig.page.state, QString());
        QCOMPARE(rig.page.lamp, std::optional<Lamp>(Lamp::NotConnected));
        QCOMPARE(rig.page.counter, 5);
        QVERIFY(rig.waits.isEmpty());
        QCOMPARE(rig.Readings(), (QStringList{"0", "0", "0", "0"}));
    }

    void silentInstrument()
    {
        Rig rig(QByteArray{});
        rig.acquisition.comDoOnce_Click();
        QCOMPARE(rig.page.command, QStringLiteral("02 03 00 00 00 10 44 35 "));
        QCOMPARE(rig.page.state, QString());
        QCOMPARE(rig.page.lamp, std::optional<Lamp>(Lamp::Connected));
        QCOMPARE(rig.page.counter, 1);
        QCOMPARE(rig.Readings(), (QStringList{"0", "0", "0", "0"}));
    }

    // The count box is read again after the wait; a text that is no byte then skips the decoding only.
    void countEditedDuringWait_data()
    {
        QTest::addColumn<QString>("countAfterWait");
        QTest::addColumn<QStringList>("readings");
        QTest::newRow("2") << "2" << QStringList{"01.00", "02.00", "0", "0"};
        QTest::newRow("emptied") << "" << QStringList{"0", "0", "0", "0"};
        QTest::newRow("256") << "256" << QStringList{"0", "0", "0", "0"};
    }
    void countEditedDuringWait()
    {
        QFETCH(QString, countAfterWait);
        QFETCH(QStringList, readings);
        Rig rig;
        rig.onDelay = [&](int) { rig.page.texts.count = countAfterWait; };
        rig.acquisition.comDoOnce_Click();
        QCOMPARE(rig.port.written, QList<QByteArray>{Hex("02 03 00 00 00 10 44 35")});
        QCOMPARE(rig.Readings(), readings);
        QCOMPARE(rig.page.state, ReceivedText(SixteenRegisters));
    }

    void interval_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("interval");
        QTest::newRow("1000") << "1000" << true << 1000;
        QTest::newRow("500.5 halves to even") << "500.5" << true << 500;
        QTest::newRow("1501.5 halves to even") << "1501.5" << true << 1502;
        QTest::newRow("65535") << "65535" << true << 65535;
        QTest::newRow("0") << "0" << true << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("65535.5 rounds to 65536") << "65535.5" << false << 0;
        QTest::newRow("-1") << "-1" << false << 0;
    }
    void interval()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(int, interval);
        Rig rig;
        rig.page.timerSet = QStringLiteral("250");
        rig.acquisition.cmdOneM_Click();
        rig.page.counter = 7;
        rig.page.timerSet = text;
        rig.acquisition.cmdOneM_Click();

        QCOMPARE(rig.page.counter, 0);
        QVERIFY(rig.acquisition.Cycling());
        QVERIFY(rig.port.written.isEmpty());
        if (!accepted) {
            // The timer keeps its interval and state; the box tells why.
            QCOMPARE(rig.Timer2.interval(), 250);
            QVERIFY(rig.Timer2.isActive());
            QVERIFY(rig.page.Marked(AcquisitionBox::TimerSet));
            return;
        }
        QCOMPARE(rig.Timer2.interval(), interval);
        // Interval 0 is on without ticking: a QTimer at 0 would fire on every turn of the loop.
        QCOMPARE(rig.Timer2.isActive(), interval != 0);
        QVERIFY(rig.page.marks.empty());
    }

    void invalidIntervalWhileStopped()
    {
        Rig rig;
        rig.page.timerSet = QStringLiteral("x");
        rig.acquisition.cmdOneM_Click();
        QVERIFY(!rig.acquisition.Cycling());
        QVERIFY(!rig.Timer2.isActive());
        rig.page.timerSet = QStringLiteral("100");
        rig.acquisition.cmdOneM_Click();
        QVERIFY(rig.Timer2.isActive());
        QVERIFY(rig.page.marks.empty());
    }

    void stop()
    {
        Rig rig;
        rig.acquisition.cmdOneM_Click();
        rig.page.counter = 9;
        rig.acquisition.cmdStopOnce_Click();
        QVERIFY(!rig.Timer2.isActive());
        QVERIFY(!rig.acquisition.Cycling());
        QCOMPARE(rig.page.counter, 0);

        rig.page.timerSet = QStringLiteral("0");
        rig.acquisition.cmdOneM_Click();
        QVERIFY(rig.acquisition.Cycling());
        rig.acquisition.cmdStopOnce_Click();
        QVERIFY(!rig.acquisition.Cycling());
    }

    // Timer2's own ticks drive the poll; at interval 0 none comes.
    void timerDrivesThePoll()
    {
        Rig rig;
        rig.page.timerSet = QStringLiteral("0");
        rig.acquisition.cmdOneM_Click();
        QTest::qWait(200);
        QVERIFY(rig.port.written.isEmpty());

        rig.page.timerSet = QStringLiteral("10");
        rig.acquisition.cmdOneM_Click();
        QTRY_VERIFY_WITH_TIMEOUT(rig.port.written.size() >= 3, 10000);
        rig.acquisition.cmdStopOnce_Click();
        const auto sent = rig.port.written.size();
        QTest::qWait(100);
        QCOMPARE(rig.port.written.size(), sent);
        QCOMPARE(rig.page.counter, 0);
    }

    void counterWrap()
    {
        Rig rig;
        rig.page.counter = 65535;
        rig.acquisition.Timer2_Timer();
        QCOMPARE(rig.page.counter, 65536);
        rig.acquisition.Timer2_Timer();
        QCOMPARE(rig.page.counter, 1);
        QCOMPARE(rig.port.written.size(), 2);

        // Single polls count on without the test; the next tick starts over.
        rig.page.counter = 65536;
        rig.acquisition.comDoOnce_Click();
        QCOMPARE(rig.page.counter, 65537);
        rig.acquisition.Timer2_Timer();
        QCOMPARE(rig.page.counter, 1);
    }

    // A tick with settings that cannot be used sends nothing and changes none of
    // the frame boxes, lamp or counter; the next good tick polls and clears the mark.
    void tickWithInvalidSettings()
    {
        Rig rig;
        rig.acquisition.cmdOneM_Click();
        rig.page.counter = 65536;
        rig.page.command = QStringLiteral("previous request");
        rig.page.texts.station = QStringLiteral("300");
        rig.acquisition.Timer2_Timer();
        rig.acquisition.Timer2_Timer();
        QVERIFY(rig.port.written.isEmpty());
        QCOMPARE(rig.page.command, QStringLiteral("previous request"));
        QVERIFY(rig.page.commandTexts.isEmpty());
        QVERIFY(!rig.page.lamp);
        QCOMPARE(rig.page.counter, 65536);
        QCOMPARE(rig.page.marks.size(), std::size_t{1});
        QVERIFY(rig.page.Marked(AcquisitionBox::StationID));
        QCOMPARE(rig.page.markCalls, 1);
        QVERIFY(rig.Timer2.isActive());

        rig.page.texts.station = QStringLiteral("2");
        rig.page.texts.count = QStringLiteral("-1");
        rig.acquisition.Timer2_Timer();
        QCOMPARE(rig.page.marks.size(), std::size_t{1});
        QVERIFY(rig.page.Marked(AcquisitionBox::DataLength));

        rig.page.texts.count = QStringLiteral("16");
        rig.acquisition.Timer2_Timer();
        QVERIFY(rig.page.marks.empty());
        QCOMPARE(rig.port.written.size(), 1);
        QCOMPARE(rig.page.counter, 1);
    }

    // A tick during a poll's wait is dropped, not kept for later.
    void tickDuringPollDropped()
    {
        Rig rig;
        rig.onDelay = [&](int) { rig.acquisition.Timer2_Timer(); };
        rig.acquisition.comDoOnce_Click();
        QCOMPARE(rig.port.written.size(), 1);
        QCOMPARE(rig.page.counter, 1);
        QCOMPARE(rig.waits, (QList<int>{100, 100}));
    }

    // A single-poll click during a poll runs once, right after that poll has ended.
    void clickDuringPollQueued()
    {
        Rig rig;
        int clicks = 0;
        rig.onDelay = [&](int) {
            if (clicks++ < 2)
                rig.acquisition.comDoOnce_Click();
        };
        rig.acquisition.Timer2_Timer();
        // Not on the tick's own stack: from the event loop, once the tick has returned.
        QCOMPARE(rig.port.written.size(), 1);
        QTRY_COMPARE(rig.port.written.size(), 2);
        QCOMPARE(rig.page.counter, 2);
        const QStringList& log = rig.port.log;
        QVERIFY(log.indexOf(QStringLiteral("Input?")) < log.lastIndexOf(QRegularExpression("Output=.*")));
        QCOMPARE(rig.Readings(), (QStringList{"01.00", "02.00", "03.00", "04.00"}));
    }

    // At the line's pace no fixed wait is taken, and the interval runs from
    // one poll's due moment to the next: a poll quicker than the interval
    // leaves the rest to wait; one that overran it, or an interval of 0, is
    // followed at once rather than a tick later.
    void linePacedKeepsTheInterval_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<int>("pollMs"); // how long the reply takes to come
        QTest::addColumn<int>("leastLeftMs");
        QTest::addColumn<int>("mostLeftMs");
        QTest::newRow("quick poll, 1000 ms") << "1000" << 0 << 900 << 1000;
        QTest::newRow("poll over the interval") << "20" << 40 << 0 << 0;
        QTest::newRow("interval 0") << "0" << 0 << 0 << 0;
    }
    void linePacedKeepsTheInterval()
    {
        QFETCH(QString, interval);
        QFETCH(int, pollMs);
        QFETCH(int, leastLeftMs);
        QFETCH(int, mostLeftMs);
        Rig rig;
        rig.port.onOutput = {};
        // The reply comes in the first pass of the event loop, pollMs after the request.
        rig.acquisition.SetLinePaced([&rig, pollMs](std::int64_t) {
            QTest::qSleep(pollMs);
            rig.port.Arrive(SixteenRegisters);
            return true;
        });
        rig.page.timerSet = interval;
        rig.acquisition.cmdOneM_Click();
        QVERIFY(rig.Timer2.isActive());
        rig.acquisition.Timer2_Timer();
        QCOMPARE(rig.port.written.size(), 1);
        QVERIFY(rig.waits.isEmpty());
        QCOMPARE(rig.Readings().value(0), QStringLiteral("01.00"));
        QVERIFY(rig.Timer2.isActive());
        QVERIFY2(rig.Timer2.remainingTime() >= leastLeftMs && rig.Timer2.remainingTime() <= mostLeftMs,
                 qPrintable(QString::number(rig.Timer2.remainingTime())));

        // Cycling on the timer's own ticks, until stopped.
        rig.acquisition.SetLinePaced([&rig](std::int64_t) {
            rig.port.Arrive(SixteenRegisters);
            return true;
        });
        rig.page.timerSet = QStringLiteral("0");
        rig.acquisition.cmdOneM_Click();
        QTRY_VERIFY_WITH_TIMEOUT(rig.port.written.size() >= 5, 10000);
        rig.acquisition.cmdStopOnce_Click();
        QVERIFY(!rig.Timer2.isActive());
    }
};

QTEST_GUILESS_MAIN(TestAcquisition)
#include "test_acquisition.moc"
