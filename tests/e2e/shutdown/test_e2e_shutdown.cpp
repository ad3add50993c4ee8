#include "SimProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Where QSerialPort keeps the lock of a device: the first of its lock
// folders that holds one, named after the device's path.
QString LockFileOf(const QString& device)
{
    const QString name =
        QStringLiteral("LCK..") + QString(device).replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const QString& folder :
         {QStringLiteral("/var/lock"), QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
          QStringLiteral("/var/spool/uucp"), QDir::tempPath()}) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFile::exists(path))
            return path;
    }
    return {};
}

int RequestCount(const SimProcess& sim)
{
    int requests = 0;
    for (const SimEvent& event : sim.Events())
        requests += event.kind == SimEvent::Kind::Rx;
    return requests;
}

bool WaitForRequests(const SimProcess& sim, int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (RequestCount(sim) < count) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Whether a process running as nobody can reach path: every folder above it
// must let others through (a build inside mktemp's private folder does not).
bool NobodyCanReach(const QString& path)
{
    for (QFileInfo folder(QFileInfo(path).absolutePath()); !folder.isRoot();
         folder = QFileInfo(folder.absolutePath())) {
        struct stat st {};
        if (stat(qPrintable(folder.absoluteFilePath()), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
    }
    return true;
}

} // namespace

// The console ended by a signal or by closing its window in the middle of
// cyclic polling against the virtual instrument.
class TestE2eShutdown : public QObject {
    Q_OBJECT

private:
    SimProcess sim_;
    QTemporaryDir app_;
    QTemporaryDir home_;

    void StartConsole(QProcess& console, const QStringList& extra = {}, bool asNobody = false)
    {
        EndWithThisProcess(console);
        if (asNobody) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home_.path());
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
            console.setProcessEnvironment(env);
            console.setChildProcessModifier([] {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                    _exit(126);
            });
        }
        console.start(QStringLiteral(CONSOLE_CHILD), QStringList{app_.path()} + extra);
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(sim_.Start({}, &error), qPrintable(error));
        QVERIFY(app_.isValid() && home_.isValid());
        WritePortsSet(app_.path(), 9, sim_.DevicePath());
        QVERIFY(WriteFile(app_.filePath("comm.set"), "9,9600\r\n"));
        QVERIFY(WriteFile(app_.filePath("ModSet.set"), "1,2,16,0\r\n"));
        if (geteuid() == 0) {
            // Run as root, the second console is started as a normal user:
            // that one cannot take over a lock file that root left behind.
            // It needs to reach the folders and the device.
            for (const QString& folder : {app_.path(), QFileInfo(sim_.DevicePath()).path()})
                QVERIFY(chmod(qPrintable(folder), 0755) == 0);
            for (const char* file : {"comm.set", "ModSet.set", "ports.set"})
                QVERIFY(chmod(qPrintable(app_.filePath(file)), 0644) == 0);
            QVERIFY(chmod(qPrintable(sim_.SlavePath()), 0666) == 0);
            QVERIFY(chown(qPrintable(home_.path()), nobody, nobody) == 0);
        }
    }

    void signalEndsTheConsoleAndLetsGoOfThePort_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalEndsTheConsoleAndLetsGoOfThePort()
    {
        QFETCH(int, signal);
        if (geteuid() == 0 && !NobodyCanReach(QStringLiteral(CONSOLE_CHILD)))
            QSKIP("the second console runs as nobody, who cannot reach the build folder");
        QProcess first;
        StartConsole(first);
        QVERIFY(first.waitForStarted());
        // Cyclic polling is under way.
        QVERIFY2(WaitForRequests(sim_, RequestCount(sim_) + 3, 10000),
                 first.readAllStandardError().constData());
        const QString lock = LockFileOf(sim_.DevicePath());
        QVERIFY2(!lock.isEmpty(), "the open port has no lock file");

        QElapsedTimer clock;
        clock.start();
        ::kill(static_cast<pid_t>(first.processId()), signal);
        QVERIFY(first.waitForFinished(5000));
        const qint64 lasted = clock.elapsed();
        qInfo("ended %lld ms after the signal", lasted);
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY2(lasted <= 1000, qPrintable(QString::number(lasted)));
        QVERIFY2(!QFile::exists(lock), qPrintable(lock));
        QCOMPARE(first.readAllStandardError(), QByteArray());

        // The next console, as a normal user where the test runs as root, opens the port and polls.
        QProcess second;
        StartConsole(second, {}, geteuid() == 0);
        QVERIFY(second.waitForStarted());
        const bool polled = WaitForRequests(sim_, RequestCount(sim_) + 3, 10000);
        ::kill(static_cast<pid_t>(second.processId()), SIGTERM);
        QVERIFY(second.waitForFinished(5000));
        QVERIFY2(polled, second.readAllStandardError().constData());
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardError(), QByteArray());
    }

    void closingTheWindowMidPollEndsAtOnce()
    {
        QProcess console;
        StartConsole(console, {QStringLiteral("close")});
        QVERIFY(console.waitForStarted());
        QVERIFY2(console.waitForFinished(10000), console.readAllStandardError().constData());
        const std::int64_t finished = SimProcess::NowMicros();
        QCOMPARE(console.exitCode(), 0);
        const QList<QByteArray> lines = console.readAllStandardOutput().split('\n');
        // The poll cut short by closing is no verdict: no record of it, least of all no reply.
        for (const QByteArray& line : lines)
            QVERIFY2(!line.startsWith("told "), line.constData());
        QVERIFY(lines.size() >= 2);
        const QList<QByteArray> closed = lines[0].split(' ');
        const QList<QByteArray> ended = lines[1].split(' ');
        QCOMPARE(closed.value(0), QByteArray("closed"));
        QCOMPARE(ended.value(0), QByteArray("ended"));
        const double toExitMs = double(finished - closed.value(1).toLongLong()) / 1000.0;
        const double cpuMs = ended.value(2).toDouble() - closed.value(2).toDouble();
        qInfo("exited %.1f ms after the window closed, %.2f ms of CPU until main() returned", toExitMs,
              cpuMs);
        // A spin through the rest of the poll's wait would cost up to 200 ms of CPU.
        QVERIFY2(toExitMs <= 300, qPrintable(QString::number(toExitMs)));
        QVERIFY2(cpuMs <= 20, qPrintable(QString::number(cpuMs)));
    }
};

QTEST_GUILESS_MAIN(TestE2eShutdown)
#include "test_e2e_shutdown.moc"
