#include "exchange/ExchangeGate.h"
#include "exchange/TickDelay.h"

#include <QTimer>
#include <QtTest>

namespace {

constexpr int Patience = 10000; // ms: what a loaded machine may take, never what it should

} // namespace

class TestExchangeGate : public QObject {
    Q_OBJECT

private slots:
    void freeGateRunsAtOnce();
    void tickDroppedAndClickQueuedDuringWait();
    void clickQueuedOncePerKey();
    void clicksQueuedByQueuedClicksRunInOrder();
    void tickWhileClicksWaitIsDropped();
    void sameKeyAgainWhileItRuns();
    void boxInTheMiddleOfAnOperationLetsTicksRun();
    void boxOutsideAnyOperationLeavesTheGateFree();
    void boxOfAQueuedClickLetsTheTimerTick();
    void dialogWhenFreeNeverHoldsTheGate();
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
    gate.WhenFree(QStringLiteral("dialog"), [&] { ran << (gate.Busy() ? "dialog held" : "dialog"); });
    QCOMPARE(ran, (QStringList{"poll", "tick", "dialog"}));
    QVERIFY(busyInside);
    QVERIFY(!gate.Busy());
}

// The clicks and ticks come from the event processing of the running
// operation's wait, as they do in the window. The queued clicks run only
// once the tick has returned to the event loop, never on its stack.
void TestExchangeGate::tickDroppedAndClickQueuedDuringWait()
{
    ExchangeGate gate;
    const MonotonicTickCounter ticks;
    QStringList ran;
    bool tickRan = true;
    bool onTickStack = false;
    QTimer::singleShot(10, this, [&] {
        tickRan = gate.RunTick([&] { ran << QStringLiteral("tick"); });
        gate.RunClick(QStringLiteral("read0"), [&] { ran << (onTickStack ? "read0 nested" : "read0"); });
        gate.RunClick(QStringLiteral("write1"), [&] { ran << (onTickStack ? "write1 nested" : "write1"); });
    });
    onTickStack = true;
    gate.RunTick([&] {
        ran << QStringLiteral("poll begins");
        TickDelay(100, ticks);
        ran << QStringLiteral("poll ends");
    });
    onTickStack = false;
    QVERIFY(!tickRan);
    QCOMPARE(ran, (QStringList{"poll begins", "poll ends"}));
    QTRY_COMPARE_WITH_TIMEOUT(ran, (QStringList{"poll begins", "poll ends", "read0", "write1"}), Patience);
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
        for (int i = 0; i < 2; ++i)
            gate.WhenFree(QStringLiteral("save"), [&ran, i] { ran << QStringLiteral("save #%1").arg(i); });
        ran << QStringLiteral("poll");
    });
    QTRY_COMPARE_WITH_TIMEOUT(ran, (QStringList{"poll", "read2 #0", "read3", "save #0"}), Patience);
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
    QTRY_COMPARE_WITH_TIMEOUT(ran, (QStringList{"a", "b", "c", "d"}), Patience);
    QVERIFY(!gate.Busy());
}

// Between the end of an operation and the run of the clicks it queued, the
// gate is free but spoken for: a tick then would push the clicks back.
void TestExchangeGate::tickWhileClicksWaitIsDropped()
{
    ExchangeGate gate;
    QStringList ran;
    gate.RunTick([&] { gate.RunClick(QStringLiteral("write0"), [&] { ran << QStringLiteral("write0"); }); });
    QVERIFY(!gate.Busy());
    QVERIFY(!gate.RunTick([&] { ran << QStringLiteral("tick"); }));
    gate.RunClick(QStringLiteral("read1"), [&] { ran << QStringLiteral("read1"); });
    QVERIFY(ran.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(ran, (QStringList{"write0", "read1"}), Patience);
    QVERIFY(gate.RunTick([&] { ran << QStringLiteral("tick"); }));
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
    QTRY_COMPARE_WITH_TIMEOUT(ran, (QStringList{"read0", "read0", "read0"}), Patience);
}

// A message box is a nested event loop; the wait of a TickDelay stands in
// for it here, with ticks coming from its event processing.
void TestExchangeGate::boxInTheMiddleOfAnOperationLetsTicksRun()
{
    ExchangeGate gate;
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
            QTRY_VERIFY_WITH_TIMEOUT(ran.contains(QStringLiteral("read1")), Patience);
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

// The operator presses a row's button while a cyclic poll waits, and the
// row's range warning opens. A timer does not fire again while its own
// handler is on the stack, so the warning must not open there: the poll
// timer goes on ticking while the warning stays open.
void TestExchangeGate::boxOfAQueuedClickLetsTheTimerTick()
{
    ExchangeGate gate;
    const MonotonicTickCounter ticks;
    QTimer timer;
    timer.setInterval(5);
    int polls = 0;
    int pollsDuringBox = 0;
    bool boxOpen = false;
    bool clicked = false;
    connect(&timer, &QTimer::timeout, this, [&] {
        gate.RunTick([&] {
            ++polls;
            if (boxOpen)
                ++pollsDuringBox;
            if (clicked)
                return;
            clicked = true;
            QTimer::singleShot(1, this, [&] {
                gate.RunClick(QStringLiteral("CmdWrite(1)"), [&] {
                    gate.Outside([&] {
                        boxOpen = true;
                        QTRY_VERIFY_WITH_TIMEOUT(pollsDuringBox >= 3, Patience);
                        boxOpen = false;
                    });
                });
            });
            TickDelay(20, ticks);
        });
    });
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(clicked && !boxOpen && pollsDuringBox >= 3, Patience);
    timer.stop();
    QVERIFY(!gate.Busy());
}

// A file dialog opened from a click inside a poll's wait opens once the poll
// has ended, and the polls go on behind it.
void TestExchangeGate::dialogWhenFreeNeverHoldsTheGate()
{
    ExchangeGate gate;
    const MonotonicTickCounter ticks;
    QStringList ran;
    bool dialogOpen = false;
    gate.RunTick([&] {
        ran << QStringLiteral("poll");
        gate.WhenFree(QStringLiteral("save"), [&] {
            ran << QStringLiteral("dialog");
            dialogOpen = true;
            QVERIFY(!gate.Busy());
            QTimer::singleShot(0, this, [&] {
                QVERIFY(gate.RunTick([&] { ran << QStringLiteral("poll behind the dialog"); }));
            });
            QTRY_VERIFY_WITH_TIMEOUT(ran.size() == 3, Patience);
            dialogOpen = false;
        });
        TickDelay(10, ticks);
        QVERIFY(!dialogOpen);
    });
    QTRY_COMPARE_WITH_TIMEOUT(ran, (QStringList{"poll", "dialog", "poll behind the dialog"}), Patience);
    QVERIFY(!dialogOpen);
}

QTEST_GUILESS_MAIN(TestExchangeGate)
#include "test_exchange_gate.moc"
