#include "exchange/ExchangeGate.h"
#include "exchange/TickDelay.h"

#include <QTimer>
#include <QtTest>

class TestExchangeGate : public QObject {
    Q_OBJECT

private slots:
    void freeGateRunsAtOnce();
    void tickDroppedAndClickQueuedDuringWait();
    void clickQueuedOncePerKey();
    void clicksQueuedByQueuedClicksRunInOrder();
    void clickAfterTickRunsRightAfterIt();
    void sameKeyAgainWhileItRuns();
    void boxInTheMiddleOfAnOperationLetsTicksRun();
    void boxOutsideAnyOperationLeavesTheGateFree();
};

void TestExchangeGate::freeGateRunsAtOnce()
{
    ExchangeGate gate;
    QStringList ran;
    bool busyInside = false;
    gate.RunClick(QStringLiteral("poll"), [&] {
        busyInside = gate.Busy();
        ran << QStringLiteral("poll");
    });
    QVERIFY(gate.RunTick([&] { ran << QStringLiteral("tick"); }));
    QCOMPARE(ran, (QStringList{"poll", "tick"}));
    QVERIFY(busyInside);
    QVERIFY(!gate.Busy());
}

// The clicks and ticks come from the event processing of the running
// operation's wait, as they do in the window.
void TestExchangeGate::tickDroppedAndClickQueuedDuringWait()
{
    ExchangeGate gate;
    const MonotonicTickCounter ticks;
    QStringList ran;
    bool tickRan = true;
    QTimer::singleShot(10, this, [&] {
        tickRan = gate.RunTick([&] { ran << QStringLiteral("tick"); });
        gate.RunClick(QStringLiteral("read0"), [&] { ran << QStringLiteral("read0"); });
        gate.RunClick(QStringLiteral("write1"), [&] { ran << QStringLiteral("write1"); });
    });
    gate.RunTick([&] {
        ran << QStringLiteral("poll begins");
        TickDelay(100, ticks);
        ran << QStringLiteral("poll ends");
    });
    QVERIFY(!tickRan);
    QCOMPARE(ran, (QStringList{"poll begins", "poll ends", "read0", "write1"}));
    QVERIFY(!gate.Busy());
}

void TestExchangeGate::clickQueuedOncePerKey()
{
    ExchangeGate gate;
    QStringList ran;
    gate.RunClick(QStringLiteral("poll"), [&] {
        for (int i = 0; i < 3; ++i)
            gate.RunClick(QStringLiteral("read2"), [&ran, i] { ran << QStringLiteral("read2 #%1").arg(i); });
        gate.RunClick(QStringLiteral("read3"), [&] { ran << QStringLiteral("read3"); });
        ran << QStringLiteral("poll");
    });
    QCOMPARE(ran, (QStringList{"poll", "read2 #0", "read3"}));
}

void TestExchangeGate::clicksQueuedByQueuedClicksRunInOrder()
{
    ExchangeGate gate;
    QStringList ran;
    gate.RunClick(QStringLiteral("a"), [&] {
        gate.RunClick(QStringLiteral("b"), [&] {
            QVERIFY(gate.Busy());
            gate.RunClick(QStringLiteral("d"), [&] { ran << QStringLiteral("d"); });
            ran << QStringLiteral("b");
        });
        gate.RunClick(QStringLiteral("c"), [&] {
            QVERIFY(!gate.RunTick([&] { ran << QStringLiteral("tick"); }));
            ran << QStringLiteral("c");
        });
        ran << QStringLiteral("a");
    });
    QCOMPARE(ran, (QStringList{"a", "b", "c", "d"}));
    QVERIFY(!gate.Busy());
}

void TestExchangeGate::clickAfterTickRunsRightAfterIt()
{
    ExchangeGate gate;
    QStringList ran;
    gate.RunTick([&] {
        gate.RunClick(QStringLiteral("write0"), [&] { ran << QStringLiteral("write0"); });
        ran << QStringLiteral("tick");
    });
    QCOMPARE(ran, (QStringList{"tick", "write0"}));
}

void TestExchangeGate::sameKeyAgainWhileItRuns()
{
    ExchangeGate gate;
    QStringList ran;
    int depth = 0;
    std::function<void()> read = [&] {
        ran << QStringLiteral("read0");
        if (++depth < 3)
            gate.RunClick(QStringLiteral("read0"), read); // no longer queued: queued anew
    };
    gate.RunClick(QStringLiteral("poll"), [&] { gate.RunClick(QStringLiteral("read0"), read); });
    QCOMPARE(ran, (QStringList{"read0", "read0", "read0"}));
}

// A message box is a nested event loop; the wait of a TickDelay stands in
// for it here, with ticks coming from its event processing.
void TestExchangeGate::boxInTheMiddleOfAnOperationLetsTicksRun()
{
    ExchangeGate gate;
    const MonotonicTickCounter ticks;
    QStringList ran;
    bool busyAfterBox = false;
    QTimer::singleShot(10, this, [&] {
        QVERIFY(gate.RunTick([&] {
            QVERIFY(gate.Busy());
            ran << QStringLiteral("tick");
        }));
        gate.RunClick(QStringLiteral("read1"), [&] { ran << QStringLiteral("read1"); });
    });
    gate.RunClick(QStringLiteral("write0"), [&] {
        ran << QStringLiteral("warning opens");
        gate.Outside([&] {
            QVERIFY(!gate.Busy());
            TickDelay(100, ticks);
        });
        busyAfterBox = gate.Busy();
        // The exchange after the box holds the gate again: a tick now is dropped.
        QVERIFY(!gate.RunTick([&] { ran << QStringLiteral("dropped tick"); }));
        ran << QStringLiteral("write0 sends");
    });
    QCOMPARE(ran, (QStringList{"warning opens", "tick", "read1", "write0 sends"}));
    QVERIFY(busyAfterBox);
    QVERIFY(!gate.Busy());
}

void TestExchangeGate::boxOutsideAnyOperationLeavesTheGateFree()
{
    ExchangeGate gate;
    bool ran = false;
    gate.Outside([&] { ran = gate.RunTick([] {}); });
    QVERIFY(ran);
    QVERIFY(!gate.Busy());
}

QTEST_GUILESS_MAIN(TestExchangeGate)
#include "test_exchange_gate.moc"
