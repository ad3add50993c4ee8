/*
 * Checks how the programs holding a serial port are found and named. Three table tests feed raw
 * values to the helpers that read a pid from a lock file, clean a program name and build a lock
 * file's name. The other two run the whole search, once over a made-up proc and lock folder in a
 * temporary directory and once over the real /proc, with a port this process holds open. Qt Test
 * calls a slot's _data partner first and then the slot once per row, so column names and types
 * must match in both.
 */
#include "Pty.h"

#include "devices/PortHolders.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

#include <unistd.h>

namespace {

using Holders = QList<PortHolder>;

// A process of the fake /proc: its comm and where its open files lead.
struct FakeProcess {
    // Text, not a number, so that a row can use folder names such as "12a" or "+5", which must not
    // count as processes.
    QString pid;
    QByteArray comm; // none: no comm file
    QStringList fds; // targets; "device" stands for the device
};

} // namespace

// Lets the type travel through addColumn and QFETCH; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(FakeProcess)

class TestPortHolders : public QObject {
    Q_OBJECT

private:
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // True only if the file opened and took the full length. The file closes on return, before the
    // search reads it.
    bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Outlives the rows of realHolderIsNamed, so each row there needs its own link name:
    // QFile::link does not replace an existing file.
    QTemporaryDir dir_;

private slots:
    void lockFilePid_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("pid"); // 0: none
        QTest::newRow("as QSerialPort writes it")
            << QByteArray("1234\nvx2810-agent\nbench-pc\n") << qint64(1234);
        QTest::newRow("padded, older convention") << QByteArray("      1234\n") << qint64(1234);
        QTest::newRow("no line end") << QByteArray("1234") << qint64(1234);
        QTest::newRow("largest") << QByteArray("2147483647\n") << qint64(INT_MAX);
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("first line empty") << QByteArray("\n1234\n") << qint64(0);
        QTest::newRow("words") << QByteArray("pid\n") << qint64(0);
        QTest::newRow("negative") << QByteArray("-5\n") << qint64(0);
        QTest::newRow("signed") << QByteArray("+5\n") << qint64(0);
        QTest::newRow("zero") << QByteArray("0\n") << qint64(0);
        // This is 2^32, above the INT_MAX that the "largest" row still accepts.
        QTest::newRow("beyond a pid") << QByteArray("4294967296\n") << qint64(0);
        // The value is only 1, so it is the length of twelve digits that rules it out.
        QTest::newRow("too many digits") << QByteArray("000000000001\n") << qint64(0);
        QTest::newRow("two numbers") << QByteArray("12 34\n") << qint64(0);
        // The length is given because the bytes hold NULs, where the constructor would otherwise
        // stop.
        QTest::newRow("binary, oldest convention") << QByteArray("\xd2\x04\x00\x00", 4) << qint64(0);
        // Split because \034 would be read as one octal escape. The 6 counts 1, 2, NUL, 3, 4 and
        // the line end.
        QTest::newRow("nul inside") << QByteArray("12\0"
                                                  "34\n",
                                                  6)
                                    << qint64(0);
    }
    void lockFilePid()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, pid);
        QCOMPARE(LockFilePid(content).value_or(0), pid);
    }

    void programName_data()
    {
        QTest::addColumn<QByteArray>("comm");
        QTest::addColumn<QString>("name");
        QTest::newRow("as the kernel writes it") << QByteArray("vx2810-agent\n") << "vx2810-agent";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("line end only") << QByteArray("\n") << "";
        // Each control character turns into one question mark, so two stand here.
        QTest::newRow("control characters") << QByteArray("bad\x01\x1bname\n") << "bad??name";
        QTest::newRow("spaces around") << QByteArray("  minicom \n") << "minicom";
        // Split because b is a hex digit and would be taken into the \xff escape. The invalid byte
        // becomes U+FFFD.
        QTest::newRow("not UTF-8") << QByteArray("a\xff"
                                                 "b\n")
                                   << QStringLiteral("a\uFFFDb");
    }
    void programName()
    {
        QFETCH(QByteArray, comm);
        QFETCH(QString, name);
        QCOMPARE(ProgramName(comm), name);
    }

    void lockFileName_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("name");
        QTest::newRow("under /dev") << "/dev/ttyUSB0"
                                    << "LCK..ttyUSB0";
        // Only the /dev/ prefix is dropped; a slash after it becomes an underscore, as a file name
        // cannot hold one.
        QTest::newRow("below /dev") << "/dev/pts/3"
                                    << "LCK..pts_3";
        QTest::newRow("elsewhere") << "/tmp/x/ttyVX"
                                   << "LCK.._tmp_x_ttyVX";
        QTest::newRow("bare name") << "ttyS0"
                                   << "LCK..ttyS0";
    }
    void lockFileName()
    {
        QFETCH(QString, device);
        QFETCH(QString, name);
        QCOMPARE(LockFileName(device), name);
    }

    // A fake /proc and lock folder around a real device reached through a link,
    // as ports.set names one.
    void holders_data()
    {
        QTest::addColumn<QByteArray>("lock"); // empty: no lock file
        QTest::addColumn<QList<FakeProcess>>("processes");
        QTest::addColumn<Holders>("holders");
        // Has no open files, so only the lock file can lead to it.
        const FakeProcess agent{"1234", "vx2810-agent\n", {}};
        // The device is its second open file, so the search must look past the first.
        const FakeProcess minicom{"77", "minicom\n", {"/dev/null", "device"}};
        const FakeProcess screen{"88", "screen\n", {"device"}};
        const FakeProcess other{"99", "cat\n", {"/dev/null"}};
        const FakeProcess self{"4242", "me\n", {"device"}};
        // Same pid as agent but without a comm file, which is how a process that has ended looks
        // here.
        const FakeProcess gone{"1234", {}, {}};
        // clang-format off
        QTest::newRow("lock file names a running program") << QByteArray("1234\nvx2810-agent\nhost\n") << QList{agent, other}
            << Holders{{1234, "vx2810-agent"}};
        // minicom has the device open too, yet a lock with a living owner settles the answer and
        // the open files add nothing.
        QTest::newRow("the lock is the refusal's cause") << QByteArray("1234\n") << QList{agent, minicom}
            << Holders{{1234, "vx2810-agent"}};
        QTest::newRow("stale lock, open files") << QByteArray("1234\n") << QList{gone, minicom}
            << Holders{{77, "minicom"}};
        // Split because E is a hex digit and would join the \x7f escape. With no pid to read, the
        // open files decide.
        QTest::newRow("damaged lock, open files") << QByteArray("\x7f" "ELF") << QList{agent, minicom}
            << Holders{{77, "minicom"}};
        // A lock held by the searching process itself ends the search with nobody, although
        // minicom has the device open.
        QTest::newRow("lock of this process") << QByteArray("4242\n") << QList{self, minicom}
            << Holders{};
        QTest::newRow("open files of two") << QByteArray() << QList{minicom, other, screen}
            << Holders{{77, "minicom"}, {88, "screen"}};
        QTest::newRow("nobody") << QByteArray() << QList{other, agent}
            << Holders{};
        QTest::newRow("not process folders") << QByteArray()
            << QList{FakeProcess{"self", "x\n", {"device"}}, FakeProcess{"12a", "x\n", {"device"}}, FakeProcess{"+5", "x\n", {"device"}}}
            << Holders{};
        // The comm is only a line end, so the name comes out empty and the process is left out.
        QTest::newRow("holder without a name") << QByteArray() << QList{FakeProcess{"55", "\n", {"device"}}}
            << Holders{};
        // clang-format on
    }
    void holders()
    {
        QFETCH(QByteArray, lock);
        QFETCH(QList<FakeProcess>, processes);
        QFETCH(Holders, holders);
        Pty pty;
        QVERIFY(pty.ok());
        QTemporaryDir dir;
        const QDir root(dir.path());
        // The search gets the link while the fake fd entries lead to its target, so it matches
        // only if the link is resolved.
        QVERIFY(QFile::link(pty.slavePath(), root.filePath("ttyVX")));
        const QString device = root.filePath("ttyVX");
        QVERIFY(root.mkpath("proc") && root.mkpath("lock"));
        if (!lock.isEmpty())
            QVERIFY(Write(root.filePath("lock/" + LockFileName(device)), lock));
        for (const FakeProcess& p : processes) {
            QVERIFY(root.mkpath("proc/" + p.pid + "/fd"));
            // Tests for null, not empty: a null comm means no file at all.
            if (!p.comm.isNull())
                QVERIFY(Write(root.filePath("proc/" + p.pid + "/comm"), p.comm));
            for (qsizetype fd = 0; fd < p.fds.size(); ++fd) {
                // The kernel's links lead to the device itself, not to the path it was opened by.
                const QString target = p.fds[fd] == "device" ? pty.slavePath() : p.fds[fd];
                QVERIFY(QFile::link(target, root.filePath("proc/%1/fd/%2").arg(p.pid).arg(fd + 3)));
            }
        }
        HolderSources sources;
        sources.proc = root.filePath("proc");
        // The first folder does not exist, so the search must pass over it and go on to the
        // second.
        sources.lockFolders = {root.filePath("missing"), root.filePath("lock")};
        sources.self = 4242;
        QCOMPARE(FindPortHolders(device, sources), holders);
    }

    // Against the real /proc and lock folders: the lock file QSerialPort writes
    // is the one looked for, and the open files find the holder without it.
    void realHolderIsNamed_data()
    {
        QTest::addColumn<bool>("throughTheLock");
        QTest::newRow("lock file") << true;
        QTest::newRow("open files") << false;
    }
    void realHolderIsNamed()
    {
        QFETCH(bool, throughTheLock);
        Pty pty;
        QVERIFY(pty.ok());
        QVERIFY(dir_.isValid());
        const QString device = Path(throughTheLock ? "locked" : "open");
        QVERIFY(QFile::link(pty.slavePath(), device));
        // Stays open until the slot returns, so its lock file and descriptor are both there during
        // the search.
        QSerialPort holder(device);
        QVERIFY2(holder.open(QIODevice::ReadWrite), qPrintable(holder.errorString()));
        HolderSources sources;
        // With no folder to look in, only the open files under /proc can name the holder.
        if (!throughTheLock)
            sources.lockFolders.clear();
        sources.self = INT_MAX; // this process stands for another
        QFile comm(QStringLiteral("/proc/%1/comm").arg(::getpid()));
        QVERIFY(comm.open(QIODevice::ReadOnly));
        const PortHolder me{::getpid(), ProgramName(comm.readAll())};
        QCOMPARE(FindPortHolders(device, sources), Holders{me});
    }
};

// Gives the tests a QCoreApplication but no GUI, so they run without a display.
QTEST_GUILESS_MAIN(TestPortHolders)
#include "test_port_holders.moc"
