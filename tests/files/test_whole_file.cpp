#include "TestFiles.h"
#include "TmpfsMount.h"
#include "files/WholeFile.h"
#include "texts/FilesTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden);
}

ino_t InodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Fails the given step, the count-th time it comes (from 1), with code.
StepFault FailAt(FileStep step, int code, int count = 1)
{
    return [step, code, count, seen = 0](FileStep now) mutable { return now == step && ++seen == count ? code : 0; };
}

const QByteArray OldBytes = "old,record\r\n";
const QByteArray NewBytes = QByteArray("new,record\r\n").repeated(500);

} // namespace

Q_DECLARE_METATYPE(FileStep)

class TestWholeFile : public QObject {
    Q_OBJECT

private slots:
    // Whichever step fails, the fault names it with its errno, the file at
    // the path is the old one byte for byte (or none is there), and nothing
    // of the new file is left beside it.
    void aFailedStepLeavesTheOldFile_data()
    {
        QTest::addColumn<FileStep>("step");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("old");
        const struct {
            const char* name;
            FileStep step;
            int code;
            int count;
        } steps[] = {
            {"looking at the path", FileStep::Resolve, EACCES, 1},
            {"creating the new file", FileStep::Open, ENOSPC, 1},
            {"the first write", FileStep::Write, ENOSPC, 1},
            {"the third write", FileStep::Write, EFBIG, 3},
            {"syncing", FileStep::Sync, EIO, 1},
            {"closing", FileStep::Close, EDQUOT, 1},
            {"renaming", FileStep::Rename, EXDEV, 1},
        };
        for (const auto& s : steps) {
            QTest::addRow("%s, over an old file", s.name) << s.step << s.code << s.count << true;
            QTest::addRow("%s, no file before", s.name) << s.step << s.code << s.count << false;
        }
    }

    void aFailedStepLeavesTheOldFile()
    {
        QFETCH(FileStep, step);
        QFETCH(int, code);
        QFETCH(int, count);
        QFETCH(bool, old);
        QTemporaryDir dir;
        const QString path = dir.filePath("comm.set");
        if (old)
            QVERIFY(WriteFile(path, OldBytes));
        const QStringList before = Entries(dir.path());

        WholeFileOptions options;
        options.failAt = FailAt(step, code, count);
        std::optional<FileFault> fault;
        {
            WholeFile file(path, std::move(options));
            for (int i = 0; i < 4; ++i)
                file.Write(NewBytes);
            fault = file.Commit();
        }
        QVERIFY(fault);
        QCOMPARE(*fault, (FileFault{step, code}));
        QCOMPARE(Entries(dir.path()), before);
        if (old)
            QCOMPARE(ReadBytes(path), OldBytes);
    }

    // After a failed write nothing more goes in, and the commit gives that first failure.
    void theFirstFailureIsTheOneGiven()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.csv");
        WholeFileOptions options;
        int writes = 0;
        options.failAt = [&writes](FileStep step) {
            if (step == FileStep::Write && ++writes == 2)
                return ENOSPC;
            return step == FileStep::Sync ? EIO : 0;
        };
        WholeFile file(path, std::move(options));
        QVERIFY(file.Write("a"));
        QVERIFY(!file.Write("b"));
        QVERIFY(!file.Write("c"));
        QCOMPARE(writes, 2);
        QCOMPARE(file.Commit(), (FileFault{FileStep::Write, ENOSPC}));
        QCOMPARE(Entries(dir.path()), QStringList());
    }

    // A folder that cannot be synced after the rename is told: the save is
    // in place but not sure to outlive a power cut.
    void aFolderNotSyncedIsTold()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ports.set");
        WholeFileOptions options;
        options.failAt = FailAt(FileStep::SyncFolder, EIO);
        QCOMPARE(WriteWholeFile(path, NewBytes, std::move(options)), (FileFault{FileStep::SyncFolder, EIO}));
        QCOMPARE(ReadBytes(path), NewBytes);
        QCOMPARE(Entries(dir.path()), QStringList{"ports.set"});
    }

    // What the operator reads for each failure.
    void reasons_data()
    {
        QTest::addColumn<FileStep>("step");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no space") << FileStep::Write << ENOSPC << FilesTexts::ReasonDiskFull();
        QTest::newRow("quota") << FileStep::Close << EDQUOT << FilesTexts::ReasonDiskFull();
        QTest::newRow("file size limit") << FileStep::Write << EFBIG << FilesTexts::ReasonDiskFull();
        QTest::newRow("no permission") << FileStep::Open << EACCES << FilesTexts::ReasonNotWritable();
        QTest::newRow("not permitted") << FileStep::Rename << EPERM << FilesTexts::ReasonNotWritable();
        QTest::newRow("read-only file system") << FileStep::Open << EROFS << FilesTexts::ReasonNotWritable();
        QTest::newRow("folder gone") << FileStep::Open << ENOENT << FilesTexts::ReasonFolderGone();
        QTest::newRow("a file on the way") << FileStep::Resolve << ENOTDIR << FilesTexts::ReasonFolderGone();
        QTest::newRow("a folder at the path") << FileStep::Resolve << EISDIR << FilesTexts::ReasonIsFolder();
        QTest::newRow("a link to nothing") << FileStep::Resolve << ENOENT << FilesTexts::ReasonDanglingLink();
        QTest::newRow("anything else") << FileStep::Sync << EIO
                                       << FilesTexts::ReasonOther().arg(QString::fromLocal8Bit(std::strerror(EIO)));
    }

    void reasons()
    {
        QFETCH(FileStep, step);
        QFETCH(int, code);
        QFETCH(QString, reason);
        QCOMPARE((FileFault{step, code}).Reason(), reason);
    }

    // What is at the path before decides what the new file is.
    void replacesWhole_data()
    {
        QTest::addColumn<QString>("before"); // "", "file 0600", "file 0640", "link"
        QTest::addColumn<int>("given");      // permissions asked for, as a mode; -1 for none
        QTest::addColumn<int>("mode");       // the new file's; -1 for that of a file made as usual
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a new file") << "" << -1 << -1 << NewBytes;
        QTest::newRow("an empty one") << "" << -1 << -1 << QByteArray();
        QTest::newRow("a new file for its owner only") << "" << 0600 << 0600 << NewBytes;
        QTest::newRow("keeps the old one's permissions") << "file 0640" << -1 << 0640 << NewBytes;
        QTest::newRow("or takes those asked for") << "file 0640" << 0600 << 0600 << NewBytes;
        QTest::newRow("through a link") << "link" << -1 << 0600 << NewBytes;
    }

    void replacesWhole()
    {
        QFETCH(QString, before);
        QFETCH(int, given);
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("startlogin.set");
        const QString linked = dir.filePath("real.set");
        if (before.startsWith("file")) {
            QVERIFY(WriteFile(path, OldBytes));
            QVERIFY(::chmod(QFile::encodeName(path).constData(), before.mid(5).toUInt(nullptr, 8)) == 0);
        } else if (before == "link") {
            QVERIFY(WriteFile(linked, OldBytes));
            QVERIFY(::chmod(QFile::encodeName(linked).constData(), 0600) == 0);
            QVERIFY(QFile::link("real.set", path));
        }
        const QString usual = dir.filePath("usual");
        QVERIFY(WriteFile(usual, {}));

        WholeFileOptions options;
        if (given >= 0) {
            // Qt's owner bits and its user bits both, as QFile reports them.
            const auto bits = static_cast<unsigned>(given);
            options.permissions = QFileDevice::Permissions::fromInt(((bits & 0700U) << 6) | ((bits & 0700U) << 2) |
                                                                    ((bits & 070U) << 1) | (bits & 07U));
        }
        QCOMPARE(WriteWholeFile(path, bytes, std::move(options)), std::nullopt);
        QCOMPARE(ReadBytes(path), bytes);
        const QString file = before == "link" ? linked : path;
        QCOMPARE(ModeOf(file), mode < 0 ? ModeOf(usual) : mode_t(mode));
        if (before == "link")
            QCOMPARE(QFileInfo(path).symLinkTarget(), linked);
        QCOMPARE(Entries(dir.path()).size(), before == "link" ? 3 : 2);
    }

    // Where the folder takes no new file but the file itself may be written,
    // the file is written in place, and stays the same file.
    void inPlaceWhereTheFolderRefuses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("comm.set");
        QVERIFY(WriteFile(path, NewBytes));
        const ino_t inode = InodeOf(path);
        WholeFileOptions options;
        options.inPlaceWhenFolderRefuses = true;
        options.failAt = FailAt(FileStep::Open, EACCES);
        QCOMPARE(WriteWholeFile(path, OldBytes, std::move(options)), std::nullopt);
        QCOMPARE(ReadBytes(path), OldBytes);
        QCOMPARE(InodeOf(path), inode);
        QCOMPARE(Entries(dir.path()), QStringList{"comm.set"});
    }

    // In place on a full disk: the room is asked for before a byte goes over
    // the old ones, so the old file stays whole.
    void inPlaceOnAFullDiskKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString disk = dir.filePath("disk");
        const Mount mount(disk, 0, "size=64k");
        if (!mount.Mounted())
            QSKIP(qPrintable(QStringLiteral("cannot mount a 64 KiB tmpfs here (%1): needs root").arg(mount.Why())));
        const QString path = QDir(disk).filePath("comm.set");
        QVERIFY(WriteFile(path, OldBytes));
        QFile filler(QDir(disk).filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        WholeFileOptions options;
        options.inPlaceWhenFolderRefuses = true;
        options.failAt = FailAt(FileStep::Open, EACCES);
        const std::optional<FileFault> fault = WriteWholeFile(path, NewBytes, std::move(options));
        QVERIFY(fault);
        QCOMPARE(fault->Trouble(), FileTrouble::DiskFull);
        QCOMPARE(ReadBytes(path), OldBytes);
    }
};

QTEST_GUILESS_MAIN(TestWholeFile)
#include "test_whole_file.moc"
