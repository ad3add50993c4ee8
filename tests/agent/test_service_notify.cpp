/*
 * Lets ServiceNotify send to a socket that NotifyListener has bound and compares the messages that
 * arrive. init() resets the environment before each test; a test that needs other values changes
 * them before it builds its ServiceNotify, and the listener is bound before the first call.
 */
#include "agent/ServiceNotify.h"

#include "NotifyListener.h"

#include <QTemporaryDir>
#include <QtTest>

class TestServiceNotify : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString Socket() const { return dir_.filePath("notify"); }

private slots:
    void init()
    {
        // dir_ serves the whole class, and a socket file left by the test before could make the
        // next bind fail.
        QFile::remove(Socket());
        qputenv("NOTIFY_SOCKET", Socket().toLocal8Bit());
        qunsetenv("WATCHDOG_USEC");
        qunsetenv("WATCHDOG_PID");
    }

    void ReadyOnceAndStatusWhenItChanges()
    {
        NotifyListener listener(Socket());
        QVERIFY(listener.Bound());
        ServiceNotify notify;
        notify.Status("station 2: ok");
        notify.Ready();
        notify.Ready();
        notify.Status("station 2: ok");
        notify.Status("station 2: no_reply");
        notify.Alive(); // no watchdog asked for: nothing
        notify.Stopping();
        // Seven calls give four messages: the second Ready, the repeated status and Alive send
        // nothing.
        QTRY_COMPARE(listener.Messages().size(), 4);
        QCOMPARE(listener.Messages(), (QList<QByteArray>{"STATUS=station 2: ok", "READY=1", "STATUS=station 2: no_reply",
                                                          "STOPPING=1"}));
    }

    void WatchdogAtHalfItsInterval()
    {
        NotifyListener listener(Socket());
        QVERIFY(listener.Bound());
        // 400000 microseconds are 400 ms, so a WATCHDOG is due each 200 ms.
        qputenv("WATCHDOG_USEC", "400000");
        ServiceNotify notify;
        notify.Alive();
        notify.Alive(); // too soon after the first
        QTRY_COMPARE(listener.Messages().size(), 1);
        QCOMPARE(listener.Messages().first(), QByteArray("WATCHDOG=1"));
        QElapsedTimer since;
        since.start();
        // The loop goes on; a second WATCHDOG comes once 200 ms have passed.
        QTRY_VERIFY_WITH_TIMEOUT((notify.Alive(), listener.Messages().size() == 2), 10000);
        // The clock started after the first message had gone out, so slightly less than 200 ms may
        // be left to measure.
        QVERIFY(since.elapsed() >= 190);
        QCOMPARE(listener.Messages().last(), QByteArray("WATCHDOG=1"));
    }

    void NoSocketNoHarm()
    {
        qunsetenv("NOTIFY_SOCKET");
        ServiceNotify notify;
        notify.Ready();
        notify.Status("x");
        notify.Alive();
    }
};

QTEST_GUILESS_MAIN(TestServiceNotify)
#include "test_service_notify.moc"
