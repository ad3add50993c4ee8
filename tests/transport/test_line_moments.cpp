/*
 * Drives the serial component over a pseudo-terminal and checks when it says things happened. Line
 * plays the instrument and writes the ports.set through which port 9 leads to the terminal. The
 * main test walks one exchange in order, setting the component's moments against clock readings
 * taken around each step, which works only because both use MonotonicMicros. The other two cover
 * the open and close signal and a drain that cannot be known.
 */
#include "shared/MonotonicClock.h"
#include "transport/DrainWatch.h"
#include "transport/QtSerialComponent.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// The instrument's side of a pseudo-terminal, and the folder whose ports.set maps COM9 to it.
struct Line {
    // Stays -1 when openpty fails; the constructor cannot report that, so a test can check it
    // before use.
    int master = -1;
    QTemporaryDir app;

    Line()
    {
        // Closed again at once, because the component opens the terminal itself by its name.
        int slave = -1;
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        ::close(slave);
        // For a terminal /dev/pts/5 the line reads "COM9","/dev/pts/5".
        QFile ports(QDir(app.path()).filePath(QStringLiteral("ports.set")));
        if (ports.open(QIODevice::WriteOnly))
            ports.write(QByteArrayLiteral("\"COM9\",\"") + name + QByteArrayLiteral("\"\r\n"));
    }
    ~Line()
    {
        if (master >= 0)
            ::close(master);
    }
    bool Send(const QByteArray& bytes) const
    {
        return ::write(master, bytes.constData(), static_cast<std::size_t>(bytes.size())) == bytes.size();
    }
};

} // namespace

class TestLineMoments : public QObject {
    Q_OBJECT

private slots:
    // Discard, write, drain and arrivals, each stamped when it happened.
    void momentsOfAnExchange()
    {
        // Declared before the port, so the port is destroyed first, while terminal and folder
        // still exist.
        Line line;
        QVERIFY(line.master >= 0);
        QtSerialComponent port(line.app.path());
        QVERIFY(port.SetCommPort(9).ok());
        QVERIFY(port.SetPortOpen(true).ok());

        const QByteArray late = QByteArrayLiteral("\x02\x03\x20");
        QVERIFY(line.Send(late));
        // All three bytes must be in before the discard, or fewer would be recorded as discarded.
        QTRY_COMPARE(port.InBufferCount().value, 3);
        const std::int64_t beforeDiscard = MonotonicMicros();
        QVERIFY(port.SetInBufferCount(0).ok());
        LineMoments moments = port.Moments();
        QCOMPARE(moments.discarded, late);
        QVERIFY(moments.discardedAt && *moments.discardedAt >= beforeDiscard);
        // The discarded bytes did arrive, yet they do not count as the first byte of a reply.
        QVERIFY(!moments.written && !moments.firstByte && !moments.lastByte);

        QVERIFY(port.SetOutput(QByteArrayLiteral("\x02\x03\x00\x00\x00\x10\x44\x35")).ok());
        const std::int64_t afterOutput = MonotonicMicros();
        moments = port.Moments();
        QVERIFY(moments.written && *moments.written >= *moments.discardedAt);
        // A pseudo-terminal takes the bytes at once: drained when written,
        // before the call returned.
        QVERIFY(moments.drained && *moments.drained >= *moments.written);
        QVERIFY(*moments.drained <= afterOutput);

        // Two pieces 30 ms apart: the first and the last arrival, not the
        // moment they are taken. Each is waited for, however busy the machine.
        QVERIFY(line.Send(QByteArrayLiteral("\x02\x03")));
        // The second piece may go only after the first is stamped, or both could arrive as one.
        QTRY_VERIFY_WITH_TIMEOUT(port.Moments().firstByte.has_value(), 5000);
        const std::int64_t between = MonotonicMicros();
        QTest::qWait(30);
        QVERIFY(line.Send(QByteArrayLiteral("\x04\x00")));
        // The last arrival may at first be that of the first piece, so the wait is for one later
        // than between.
        QTRY_VERIFY_WITH_TIMEOUT(port.Moments().lastByte.value_or(0) > between, 5000);
        const std::int64_t beforeInput = MonotonicMicros();
        QCOMPARE(port.Input().value, QByteArrayLiteral("\x02\x03\x04\x00"));
        moments = port.Moments();
        QVERIFY(moments.firstByte && moments.lastByte);
        QVERIFY(*moments.firstByte >= *moments.drained);
        QVERIFY(*moments.firstByte < between);
        // The wait is 30 ms; asking for 25 leaves room for an inexact timer.
        QVERIFY2(*moments.lastByte - *moments.firstByte >= 25'000,
                 qPrintable(QString::number(*moments.lastByte - *moments.firstByte)));
        QVERIFY(*moments.lastByte < beforeInput);
        QCOMPARE(moments.discarded, late);
    }

    void openAndCloseAreTold()
    {
        Line line;
        QtSerialComponent port(line.app.path());
        QSignalSpy changed(&port, &QtSerialComponent::PortOpenChanged);
        QVERIFY(port.SetCommPort(9).ok());
        QVERIFY(port.SetPortOpen(true).ok());
        QCOMPARE(changed.size(), 1);
        QVERIFY(!port.SetPortOpen(true).ok()); // already open: nothing changes
        QCOMPARE(changed.size(), 1);
        QVERIFY(port.SetPortOpen(false).ok());
        QCOMPARE(changed.size(), 2);
        // Closing a closed port succeeds, unlike opening an open one, but neither is signalled.
        QVERIFY(port.SetPortOpen(false).ok());
        QCOMPARE(changed.size(), 2);
    }

    void drainOfNoTerminalIsNotKnown()
    {
        int pipeEnds[2] = {-1, -1};
        QCOMPARE(::pipe(pipeEnds), 0);
        // The pipe only supplies a descriptor number that is no longer open; a file opened before
        // Watch could be given the same number.
        const int closed = pipeEnds[1];
        ::close(pipeEnds[0]);
        ::close(closed);
        DrainWatch watch;
        watch.Watch(closed);
        QVERIFY(!watch.Drained());
    }
};

QTEST_GUILESS_MAIN(TestLineMoments)
#include "test_line_moments.moc"
