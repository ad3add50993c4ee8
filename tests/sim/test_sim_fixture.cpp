#include "SimProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

// A test process that dies in the middle of an end-to-end case takes its
// virtual instrument with it.
class TestSimFixture : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An instrument left behind by the killed child becomes a child of
        // this process, so that its end can be waited for and its status read.
        QVERIFY(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
        // No core files from the aborted children.
        const rlimit noCore{0, 0};
        QVERIFY(setrlimit(RLIMIT_CORE, &noCore) == 0);
    }

    void killedCaseLeavesNoInstrument_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("SIGABRT, as a failed assertion") << int(SIGABRT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void killedCaseLeavesNoInstrument()
    {
        QFETCH(int, signal);
        QProcess child;
        EndWithThisProcess(child);
        child.start(QStringLiteral(SIM_CASE_CHILD));
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForReadyRead(10000), child.readAllStandardError().constData());
        const QList<QByteArray> first = child.readLine().trimmed().split(' ');
        QCOMPARE(first.size(), 2);
        const pid_t sim = static_cast<pid_t>(first[0].toLongLong());
        const QString link = QString::fromLocal8Bit(first[1]);
        QVERIFY(sim > 0);
        QVERIFY(QFileInfo(link).isSymLink());
        // In the middle of the case: a few replies have come.
        for (int replies = 0; replies < 3;) {
            if (!child.canReadLine())
                QVERIFY(child.waitForReadyRead(5000));
            while (child.canReadLine())
                if (child.readLine().trimmed() == "reply 37")
                    ++replies;
        }

        ::kill(static_cast<pid_t>(child.processId()), signal);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        int status = 0;
        pid_t ended = 0;
        const QDeadlineTimer deadline(5000);
        while ((ended = waitpid(sim, &status, WNOHANG)) == 0 && !deadline.hasExpired())
            QThread::msleep(10);
        const bool linkLeft = QFileInfo(link).isSymLink();
        // The killed child could not remove its folder.
        QDir(QFileInfo(link).path()).removeRecursively();
        QVERIFY2(ended == sim, "vx2810-sim still runs after its test was killed");
        // It stopped the clean way: exit status 0 and its link removed.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(!linkLeft);
    }
};

QTEST_GUILESS_MAIN(TestSimFixture)
#include "test_sim_fixture.moc"
