/*
 * Checks that TickDelay blocks for the requested milliseconds while still delivering events, and
 * that AwaitEventLoop sleeps when there is nothing to deliver. Length is measured with the tick
 * counter itself or with an independent QElapsedTimer, and process CPU time tells a sleeping wait
 * from a polling one. Upper time limits are loose so that a slow machine passes, while lower
 * limits are tight. Most cases call the wait directly from the test body; the quitting cases run
 * it inside a handler of an application loop they start themselves.
 */
#include "CpuTime.h"
#include "exchange/TickDelay.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

namespace {

// A counter that reads `ahead` milliseconds before the 32-bit wrap right now.
MonotonicTickCounter CounterBeforeWrap(std::uint32_t ahead)
{
    // The current reading is cancelled out modulo 2^32. With now = 1000 and ahead = 16 the
    // argument is 4294966280, and 1000 ticks on top of it make 4294967280, which is 16 short of
    // the wrap.
    const std::uint32_t now = MonotonicTickCounter().GetTickCount();
    return MonotonicTickCounter(0u - ahead - now);
}

enum class Quit { Before, QuitAfter10ms, ExitAfter10ms };

} // namespace

class TestTickDelay : public QObject {
    Q_OBJECT

private slots:
    void shortWaitProcessesEventsOnce_data();
    void shortWaitProcessesEventsOnce();
    void waitLastsAtLeastItsLength();
    void wrapNeitherEndsNorLengthensWait();
    void eventsHandledWhileWaiting();
    void doesNotSpin();
    void quittingEndsTheWaitWithoutSpinning_data();
    void quittingEndsTheWaitWithoutSpinning();
    void awaitSleepsUntilItsDeadline();
};

void TestTickDelay::shortWaitProcessesEventsOnce_data()
{
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -5;
    // Taken as unsigned, this value would be 2147483648 ms, a wait of almost 25 days.
    QTest::newRow("most negative") << std::numeric_limits<std::int32_t>::min();
}

void TestTickDelay::shortWaitProcessesEventsOnce()
{
    QFETCH(int, milliseconds);
    int handled = 0;
    // Queued before the wait and delivered only by event processing, so the count shows that even
    // a wait of no length handles pending events.
    QMetaObject::invokeMethod(
        this, [&handled] { ++handled; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    TickDelay(milliseconds, MonotonicTickCounter());
    QCOMPARE(handled, 1);
    QVERIFY2(clock.elapsed() < 1000, "a wait of no length must return at once");
}

void TestTickDelay::waitLastsAtLeastItsLength()
{
    const MonotonicTickCounter ticks;
    const std::uint32_t start = ticks.GetTickCount();
    TickDelay(100, ticks);
    // Unsigned subtraction gives the right distance even if the counter wraps between the two
    // readings.
    const std::uint32_t elapsed = ticks.GetTickCount() - start;
    QVERIFY2(elapsed >= 100, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));
}

void TestTickDelay::wrapNeitherEndsNorLengthensWait()
{
    // The wrap falls about 16 ms into the 100 ms wait, so the counter should end near 84, below
    // its start. The length is therefore taken from a separate clock.
    const MonotonicTickCounter ticks = CounterBeforeWrap(16);
    const std::uint32_t start = ticks.GetTickCount();
    QElapsedTimer clock;
    clock.start();
    TickDelay(100, ticks);
    const qint64 lasted = clock.elapsed();
    QVERIFY2(ticks.GetTickCount() < start, "the counter should have wrapped during the wait");
    // Tick counts are whole milliseconds, so the wait can be a fraction shorter.
    QVERIFY2(lasted >= 99, qPrintable(QString::number(lasted)));
    QVERIFY2(lasted < 5000, qPrintable(QString::number(lasted)));
}

void TestTickDelay::eventsHandledWhileWaiting()
{
    QElapsedTimer clock;
    qint64 handledAt = -1;
    QTimer::singleShot(20, this, [&] { handledAt = clock.elapsed(); });
    clock.start();
    TickDelay(600, MonotonicTickCounter());
    QVERIFY(handledAt >= 0);
    // Well below the 600 ms wait, so an event held back until the wait ends fails here.
    QVERIFY2(handledAt < 400, qPrintable(QString::number(handledAt)));
}

void TestTickDelay::doesNotSpin()
{
    const double cpuBefore = ProcessCpuMilliseconds();
    QElapsedTimer clock;
    clock.start();
    TickDelay(300, MonotonicTickCounter());
    const double cpu = ProcessCpuMilliseconds() - cpuBefore;
    QVERIFY(clock.elapsed() >= 299);
    // A busy loop would burn close to 300 ms of CPU, far over this limit.
    QVERIFY2(cpu < 100.0, qPrintable(QStringLiteral("%1 ms of CPU for a 300 ms wait").arg(cpu)));
}

void TestTickDelay::quittingEndsTheWaitWithoutSpinning_data()
{
    QTest::addColumn<Quit>("quit");
    QTest::newRow("quit() 10 ms into the wait") << Quit::QuitAfter10ms;
    QTest::newRow("exit(0) 10 ms into the wait") << Quit::ExitAfter10ms;
    QTest::newRow("told to quit before the wait") << Quit::Before;
}

void TestTickDelay::quittingEndsTheWaitWithoutSpinning()
{
    QFETCH(Quit, quit);
    // Both results start at -1, so the check after exec() notices if the handler never finished
    // its wait.
    double cpu = -1;
    qint64 lasted = -1;
    // The wait runs in a handler of the application's own loop, as the
    // console's exchanges do, so that quitting means what it means there.
    QTimer::singleShot(0, this, [&] {
        // Here the loop has been told to exit while this handler is still on its stack, so the
        // wait begins with quitting already under way.
        if (quit == Quit::Before)
            QCoreApplication::exit(0);
        else if (quit == Quit::QuitAfter10ms)
            QTimer::singleShot(10, qApp, &QCoreApplication::quit);
        else
            QTimer::singleShot(10, qApp, [] { QCoreApplication::exit(0); });
        const double cpuBefore = ProcessCpuMilliseconds();
        QElapsedTimer clock;
        clock.start();
        TickDelay(300, MonotonicTickCounter());
        lasted = clock.elapsed();
        cpu = ProcessCpuMilliseconds() - cpuBefore;
    });
    QCoreApplication::exec();
    QVERIFY(cpu >= 0);
    qInfo("%.2f ms of CPU, %lld ms", cpu, lasted);
    QVERIFY2(cpu <= 5.0, qPrintable(QStringLiteral("%1 ms of CPU after quitting").arg(cpu)));
    // Less than the requested 300 ms, which proves that quitting cut the wait short.
    QVERIFY2(lasted < 250, qPrintable(QStringLiteral("the wait went on for %1 ms").arg(lasted)));
}

// A caller waiting for a reply that never comes calls it again until its own
// deadline: each call must sleep, not hand back at once.
void TestTickDelay::awaitSleepsUntilItsDeadline()
{
    QElapsedTimer clock;
    clock.start();
    int passes = 0;
    // The remaining time is recomputed on each pass, so an early return leads to another, shorter
    // call. Calls that came back at once would push the pass count far beyond the limit of 5.
    for (qint64 left = 300; left > 0; left = 300 - clock.elapsed()) {
        QVERIFY(AwaitEventLoop(left * 1000));
        ++passes;
    }
    QVERIFY2(passes <= 5, qPrintable(QStringLiteral("%1 passes for a 300 ms wait without events").arg(passes)));
}

QTEST_GUILESS_MAIN(TestTickDelay)
#include "test_tick_delay.moc"
