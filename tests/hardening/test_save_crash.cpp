/*
 * Runs the SAVE_LOOP_CHILD program on one folder, kills it with SIGKILL after a random delay, then
 * reads comm.set back, 200 times over. Each round starts from whatever the previous kill left, so
 * one damaged record fails the test at once.
 */
#include "settings/SettingsFiles.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestSaveCrash : public QObject {
    Q_OBJECT

private slots:
    // A save killed at any point leaves comm.set with one whole record, old or new.
    void killedMidSave()
    {
        QTemporaryDir folder;
        QVERIFY(!SaveCommSet(folder.path(), {4, 9600}));
        // The fixed seed repeats the same delays on every run; where in a save the kill lands
        // still depends on scheduling.
        QRandomGenerator random(20261231);
        int whole = 0;
        for (int run = 0; run < 200; ++run) {
            QProcess child;
            child.start(QStringLiteral(SAVE_LOOP_CHILD), {folder.path()});
            QVERIFY(child.waitForStarted());
            QVERIFY(child.waitForReadyRead(10000));
            QThread::usleep(static_cast<unsigned long>(random.bounded(100, 20000)));
            ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));

            const Loaded<CommSettings> comm = ReadCommSet(folder.path());
            QVERIFY2(comm.ok(), qPrintable(QStringLiteral("run %1: %2").arg(run).arg(comm.error->Message())));
            QVERIFY(comm.value->PortNumber >= 1 && comm.value->PortNumber <= 25);
            QFile file(folder.filePath(QStringLiteral("comm.set")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            // A single line feed, at the very end, rules out both a cut record and the tail of a
            // longer one behind it.
            QVERIFY2(content.endsWith("\r\n") && content.count('\n') == 1, content.constData());
            ++whole;
        }
        qInfo("comm.set held one whole record after %d of 200 kills", whole);
        QCOMPARE(whole, 200);
    }
};

QTEST_GUILESS_MAIN(TestSaveCrash)
#include "test_save_crash.moc"
