#include "TmpfsMount.h"
#include "files/SyscallWatch.h"
#include "files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <thread>
#include <unistd.h>

// The whole-file writer seen through the system calls it really makes: a
// sync left out, a result not heeded or a step out of order fails here,
// where the step seam (which replaces a step's outcome) cannot see it.
class TestFileSyscalls : public QObject {
    Q_OBJECT

private slots:
    void CommitSyncsBeforeTheRenameAndTheFolderAfter_data()
    {
        QTest::addColumn<bool>("old"); // a file is there to be replaced
        QTest::newRow("new file") << false;
        QTest::newRow("replacing a file") << true;
    }
    void CommitSyncsBeforeTheRenameAndTheFolderAfter()
    {
        QFETCH(bool, old);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.set");
        if (old) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        QList<SyscallEvent> events;
        {
            SyscallWatch watch([&](const SyscallEvent& e) { events << e; });
            QCOMPARE(WriteWholeFile(path, QByteArray(100000, 'n')), std::nullopt);
        }
        QList<Syscall> calls;
        for (const SyscallEvent& e : events) {
            QCOMPARE(e.code, 0);
            if (calls.isEmpty() || calls.last() != e.call)
                calls << e.call;
        }
        QCOMPARE(calls, (QList<Syscall>{Syscall::Open, Syscall::Write, Syscall::DataSync, Syscall::Close,
                                        Syscall::Rename, Syscall::FolderSync}));
        const int fd = events.first().fd;
        for (const SyscallEvent& e : events) {
            if (e.call == Syscall::Write || e.call == Syscall::DataSync || e.call == Syscall::Close)
                QCOMPARE(e.fd, fd);
        }
        QCOMPARE(events.first().path.left(QFile::encodeName(path).size() + 1), QFile::encodeName(path) + '.');
        QCOMPARE(events[events.size() - 2].path, QFile::encodeName(path));
        QCOMPARE(events.last().path, QFile::encodeName(dir.path()));
        QCOMPARE(QFileInfo(path).size(), 100000);
    }

    // The rename really refused (a folder put where the file was, between the
    // close and the rename): the commit says so and leaves nothing beside it.
    void RefusedRenameIsHeeded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.set");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        QList<SyscallEvent> events;
        std::optional<FileFault> fault;
        {
            SyscallWatch watch([&](const SyscallEvent& e) {
                events << e;
                if (e.call == Syscall::Close) {
                    QFile::remove(path);
                    QDir().mkpath(QDir(path).filePath("inside"));
                }
            });
            fault = WriteWholeFile(path, "new");
        }
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.last().call, Syscall::Rename);
        QVERIFY(events.last().code != 0);
        QCOMPARE(fault, (std::optional<FileFault>{FileFault{FileStep::Rename, events.last().code}}));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"settings.set"});
    }

    // A full disk refuses a write: nothing is synced or renamed after it.
    void RefusedWriteStopsTheCommit()
    {
        if (::geteuid() != 0)
            QSKIP("a small tmpfs needs root");
        QTemporaryDir dir;
        const QString folder = dir.filePath("disk");
        Mount mount(folder, 0, "size=64k");
        QVERIFY2(mount.Mounted(), qPrintable(mount.Why()));
        const QString path = QDir(folder).filePath("readings.csv");
        QList<SyscallEvent> events;
        std::optional<FileFault> fault;
        {
            SyscallWatch watch([&](const SyscallEvent& e) { events << e; });
            fault = WriteWholeFile(path, QByteArray(1 << 20, 'x'));
        }
        QCOMPARE(fault, (std::optional<FileFault>{FileFault{FileStep::Write, ENOSPC}}));
        QVERIFY(!events.isEmpty());
        QCOMPARE(events.last().call, Syscall::Write);
        QCOMPARE(events.last().code, ENOSPC);
        QVERIFY(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // The watcher of one thread is not told of another thread's calls.
    void WatchIsOfThisThreadOnly()
    {
        QTemporaryDir dir;
        int seen = 0;
        SyscallWatch watch([&](const SyscallEvent&) { ++seen; });
        std::thread other([&] { WriteWholeFile(dir.filePath("a"), "a"); });
        other.join();
        QCOMPARE(seen, 0);
        WriteWholeFile(dir.filePath("b"), "b");
        QVERIFY(seen > 0);
    }
};

QTEST_GUILESS_MAIN(TestFileSyscalls)
#include "test_file_syscalls.moc"
