/*
 * Checks that AgentDelay::Wait keeps the event loop running for the time asked and returns true,
 * or returns false once QuitOnSignals has seen a signal. Each test builds its own QuitOnSignals
 * first and hands it to the delay. The signals are real ones, raised in the test's own process.
 */
#include "AgentDelay.h"

#include "lifecycle/QuitOnSignals.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdint>
#include <limits>

class TestAgentDelay : public QObject {
    Q_OBJECT

private slots:
    void shortWaitProcessesEventsOnce_data()
    {
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
        // This value has no positive counterpart in 32 bits, so negating it would overflow.
        QTest::newRow("most negative") << std::numeric_limits<std::int32_t>::min();
    }
    void shortWaitProcessesEventsOnce()
    {
        QFETCH(int, milliseconds);
        QuitOnSignals quit;
        AgentDelay delay(quit);
        int handled = 0;
        // Queued, so it runs only if Wait processes events; a direct call would count before the
        // wait began.
        QMetaObject::invokeMethod(
            this, [&handled] { ++handled; }, Qt::QueuedConnection);
        QVERIFY(delay.Wait(milliseconds));
        QCOMPARE(handled, 1);
    }

    // Events go on being handled, and they do not end the wait early.
    void eventsHandledWhileWaitingItsFullLength()
    {
        QuitOnSignals quit;
        AgentDelay delay(quit);
        QElapsedTimer clock;
        int handled = 0;
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, this, [&handled] { ++handled; });
        ticks.start(10);
        clock.start();
        QVERIFY(delay.Wait(200));
        QVERIFY2(clock.elapsed() >= 200, qPrintable(QString::number(clock.elapsed())));
        // About twenty ticks fit into 200 ms; asking for two leaves room for a busy machine.
        QVERIFY(handled >= 2);
    }

    // The agent ends on a signal: the wait under way, or any after it, stops at once.
    void quitSignalEndsTheWait_data()
    {
        QTest::addColumn<bool>("during");
        QTest::newRow("during the wait") << true;
        QTest::newRow("before the wait") << false;
    }
    void quitSignalEndsTheWait()
    {
        QFETCH(bool, during);
        QuitOnSignals quit;
        // Without a handler in place, SIGTERM would end the test process itself.
        QVERIFY(quit.Installed());
        AgentDelay delay(quit);
        if (!during) {
            std::raise(SIGTERM);
            QTRY_VERIFY_WITH_TIMEOUT(quit.Requested(), 10000);
        } else {
            // Fires only once Wait runs the event loop, so the signal lands inside the wait.
            QTimer::singleShot(10, this, [] { std::raise(SIGTERM); });
        }
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!delay.Wait(600000));
        QVERIFY2(clock.elapsed() < 300000, "the wait went on after the signal");
    }
};

QTEST_GUILESS_MAIN(TestAgentDelay)
#include "test_agent_delay.moc"
