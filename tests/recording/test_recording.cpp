/*
 * Tests the recording of polls from a single CSV line up to the Recorder. The formatting tests
 * compare exact text. The writer tests queue samples, let the writer's thread pass them to a sink,
 * and then look at the files and the reported failures; most use a disk in memory that can be
 * filled or held, and some use real files. Results that arrive from the other thread are awaited
 * with the QTRY macros. The disk and the failure list are declared ahead of the writer, since it
 * refers to both until it is destroyed.
 */
#include "MemorySink.h"
#include "recording/CsvLine.h"
#include "recording/RecordFiles.h"
#include "recording/RecordWriter.h"
#include "recording/Recorder.h"
#include "texts/FilesTexts.h"
#include "texts/RecordingTexts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes date and time as written and attaches a fixed offset, +08:00 by default, so the expected
// texts do not depend on the time zone of the machine.
QDateTime At(const char* text, int offsetSeconds = 8 * 3600)
{
    QDateTime t = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return QDateTime(t.date(), t.time(), Qt::OffsetFromUTC, offsetSeconds);
}

// The default registers show as 12.34, 23.45, 34.56 and 45.67. Samples that differ only in time
// give lines of equal length, and the size and capacity tests count on that.
PollSample Sample(const QDateTime& time, TileRegisters registers = {1234, 2345, 3456, 4567})
{
    PollSample s;
    s.time = time;
    s.station = 2;
    s.registers = s.raw = registers;
    s.verdict = QStringLiteral("good");
    s.responseMs = 38.25;
    return s;
}

// A file ending in a line break splits into one empty piece too many, which is dropped: "a\nb\n"
// gives two lines. A last line without its break would still be counted, so whole lines are
// checked separately with endsWith.
QList<QByteArray> Lines(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Failures as the writer reports them, from whichever thread.
struct Failures {
    std::mutex mutex;
    QList<RecordFailure> list;
    FailureHandler Handler()
    {
        return [this](const RecordFailure& f) {
            const std::lock_guard lock(mutex);
            list << f;
        };
    }
    QList<RecordFailure> Taken()
    {
        const std::lock_guard lock(mutex);
        return list;
    }
};

// A file that cannot be opened reads as empty, which lets a test keep polling a path before the
// writer has created it.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a new sink per call, all on the same disk, so the files of one writer can be examined
// together after a change of file.
SinkFactory On(MemoryDisk& disk)
{
    return [&disk] { return std::make_unique<MemorySink>(disk); };
}

} // namespace

// Needed for the type to travel through a test data column and QFETCH.
Q_DECLARE_METATYPE(TileRegisters)

class TestRecording : public QObject {
    Q_OBJECT

private slots:
    void csvLine_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<TileRegisters>("registers");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<double>("responseMs"); // < 0: none
        QTest::addColumn<QString>("line");
        // clang-format off
        QTest::newRow("four readings") << At("2026-12-31 10:15:00.250") << TileRegisters{1234, 5, 0, 65534} << "good" << 38.25 << "2026-12-31T10:15:00.250+08:00,12.34,00.05,00.00,655.34,1234,5,0,65534,2,good,38.3,";
        // The reading column shows 65535 as 00.00 while the raw column keeps 65535, so the two
        // cases can still be told apart in the file.
        QTest::newRow("65535 shows as the tile does") << At("2026-12-31 10:15:00.000") << TileRegisters{65535, 100, 10000, 1} << "good" << 0.05 << "2026-12-31T10:15:00.000+08:00,00.00,01.00,100.00,00.01,65535,100,10000,1,2,good,0.1,";
        // A register that is missing leaves both its reading and its raw column empty. The commas
        // remain, so later columns do not shift; a zero would look like a measured value.
        QTest::newRow("registers that did not arrive") << At("2026-12-31 10:15:00.000") << TileRegisters{1234, 2345, std::nullopt, std::nullopt} << "short (9 of 37 bytes)" << 40.0 << "2026-12-31T10:15:00.000+08:00,12.34,23.45,,,1234,2345,,,2,short (9 of 37 bytes),40.0,";
        QTest::newRow("no reply") << At("2026-12-31 10:15:00.000") << TileRegisters{} << "no reply" << -1.0 << "2026-12-31T10:15:00.000+08:00,,,,,,,,,2,no reply,,";
        QTest::newRow("no verdict yet") << At("2026-12-31 10:15:00.000") << TileRegisters{1, 2, 3, 4} << "" << -1.0 << "2026-12-31T10:15:00.000+08:00,00.01,00.02,00.03,00.04,1,2,3,4,2,,,";
        // A verdict with a comma or quote is enclosed in quotes and its inner quotes are doubled,
        // which keeps it a single CSV field.
        QTest::newRow("verdict with a comma and a quote") << At("2026-12-31 10:15:00.000") << TileRegisters{} << "other station (3), \"odd\"" << -1.0 << "2026-12-31T10:15:00.000+08:00,,,,,,,,,2,\"other station (3), \"\"odd\"\"\",,";
        // The offset is -12600 seconds, written as -03:30. The sign has to apply to hours and
        // minutes together.
        QTest::newRow("west of UTC, half hour") << At("2026-01-02 03:04:05.006", -(3 * 3600 + 1800)) << TileRegisters{} << "" << -1.0 << "2026-01-02T03:04:05.006-03:30,,,,,,,,,2,,,";
        QTest::newRow("UTC") << At("2026-07-01 00:00:00.999", 0) << TileRegisters{} << "" << -1.0 << "2026-07-01T00:00:00.999+00:00,,,,,,,,,2,,,";
        // clang-format on
    }
    void csvLine()
    {
        QFETCH(QDateTime, time);
        QFETCH(TileRegisters, registers);
        QFETCH(QString, verdict);
        QFETCH(double, responseMs);
        QFETCH(QString, line);
        PollSample s = Sample(time, registers);
        s.verdict = verdict;
        s.responseMs = responseMs < 0 ? std::nullopt : std::optional<double>(responseMs);
        QCOMPARE(QString::fromUtf8(CsvLine(s)), line + QLatin1Char('\n'));
    }

    void csvLineCarriesTheAlarms()
    {
        PollSample s = Sample(At("2026-12-31 10:15:00.000"), TileRegisters{4100, 1, 2, 3});
        s.verdict = QStringLiteral("good");
        // Alarms are joined by semicolons, so the last column needs no quoting. The two commas
        // before it enclose the empty response time.
        s.alarms = QStringLiteral("ch1:high;ch4:stale");
        s.responseMs = std::nullopt;
        QCOMPARE(CsvLine(s), QByteArray("2026-12-31T10:15:00.000+08:00,41.00,00.01,00.02,00.03,4100,1,2,3,2,good,,ch1:high;ch4:stale\n"));
    }

    void csvLineIgnoresTheLocale()
    {
        const QLocale before;
        // German writes a decimal comma, which would break 12.34 into two fields if the line were
        // formatted with the default locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QByteArray line = CsvLine(Sample(At("2026-12-31 10:15:00.250")));
        // Restored before the comparison, because a failing QCOMPARE leaves the function and the
        // later tests would run with the German locale.
        QLocale::setDefault(before);
        QCOMPARE(line, QByteArray("2026-12-31T10:15:00.250+08:00,12.34,23.45,34.56,45.67,1234,2345,3456,4567,2,good,"
                                  "38.3,\n"));
    }

    void header()
    {
        // Thirteen columns, in the order CsvLine fills them; a column added to one must be added
        // to the other.
        QCOMPARE(CsvHeader(), QByteArray("time,ch1,ch2,ch3,ch4,raw1,raw2,raw3,raw4,station,verdict,response_ms,alarms\n"));
    }

    void fileName_data()
    {
        QTest::addColumn<QDateTime>("started");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("station"); // 0: the main window's
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("plain") << At("2026-12-31 10:15:00.250") << 1 << 0 << "readings-20261231-101500.csv";
        QTest::newRow("midnight") << At("2027-01-01 00:00:00.000") << 1 << 0 << "readings-20270101-000000.csv";
        // Milliseconds are not part of the name, so two files begun within one second need the
        // attempt number to differ. The first attempt carries no suffix.
        QTest::newRow("same second, second file") << At("2026-12-31 10:15:00.999") << 2 << 0 << "readings-20261231-101500-2.csv";
        // The station goes before the date, so that it cannot be confused with the attempt number
        // at the end.
        QTest::newRow("a station of the bus") << At("2026-12-31 10:15:00.250") << 1 << 5 << "readings-5-20261231-101500.csv";
        QTest::newRow("a station, second file") << At("2026-12-31 10:15:00.250") << 3 << 247 << "readings-247-20261231-101500-3.csv";
        // clang-format on
    }
    void fileName()
    {
        QFETCH(QDateTime, started);
        QFETCH(int, attempt);
        QFETCH(int, station);
        QFETCH(QString, name);
        // The table uses 0 for "no station", which becomes an empty optional here; RecordFileName
        // is not given a station 0.
        const std::optional<std::uint8_t> of =
            station == 0 ? std::nullopt : std::optional<std::uint8_t>(static_cast<std::uint8_t>(station));
        QCOMPARE(RecordFileName(started, attempt, of), name);
    }

    void recordsFolderIsBesideTheSettings()
    {
        QCOMPARE(RecordsFolder(QStringLiteral("/opt/console")), QStringLiteral("/opt/console/records"));
    }

    void writerWritesHeaderThenEveryPollInOrder()
    {
        MemoryDisk disk;
        Failures failures;
        {
            // The writer lives in an inner block: its destructor has to get the queued polls onto
            // the disk, and the checks after the block look at the finished result without
            // waiting.
            RecordWriter writer(QStringLiteral("/records"), At("2026-12-31 10:15:00.000"), On(disk), failures.Handler());
            for (int i = 0; i < 50; ++i)
                QVERIFY(writer.Enqueue(Sample(At("2026-12-31 10:15:00.000").addMSecs(500 * i))));
        }
        QVERIFY(failures.Taken().isEmpty());
        QCOMPARE(disk.Names(), QStringList{"readings-20261231-101500.csv"});
        const QList<QByteArray> lines = Lines(disk.Files().value(disk.Names().first()));
        // One header and fifty polls. The loop below compares the time at the start of each line,
        // which would reveal a lost, repeated or reordered poll.
        QCOMPARE(lines.size(), 51);
        QCOMPARE(lines.first() + '\n', CsvHeader());
        for (int i = 0; i < 50; ++i)
            QVERIFY(lines[i + 1].startsWith(IsoLocalTime(At("2026-12-31 10:15:00.000").addMSecs(500 * i)).toUtf8()));
    }

    void writerStartsANewFileAtMidnight()
    {
        MemoryDisk disk;
        Failures failures;
        {
            RecordWriter writer(QStringLiteral("/records"), At("2026-12-31 23:59:59.300"), On(disk),
                                failures.Handler());
            writer.Enqueue(Sample(At("2026-12-31 23:59:59.500")));
            writer.Enqueue(Sample(At("2026-12-31 23:59:59.999")));
            // The poll's own time decides on the change of file, not the clock at the moment of
            // writing. At 00:00:00.200 it opens a file named for 000000, while the two polls
            // before it stay in the old one.
            writer.Enqueue(Sample(At("2027-01-01 00:00:00.200")));
        }
        QCOMPARE(disk.Names(),
                 (QStringList{"readings-20261231-235959.csv", "readings-20270101-000000.csv"}));
        QCOMPARE(Lines(disk.Files().value(disk.Names()[0])).size(), 3);
        const QList<QByteArray> second = Lines(disk.Files().value(disk.Names()[1]));
        QCOMPARE(second.size(), 2);
        QCOMPARE(second[0] + '\n', CsvHeader());
    }

    void writerStartsANewFileBeforeOneWouldPassItsSize()
    {
        MemoryDisk disk;
        Failures failures;
        WriterLimits limits;
        const qint64 line = CsvLine(Sample(At("2026-12-31 10:15:00.000"))).size();
        // The limit is met exactly by a header and three lines, so a file may reach it but not
        // pass it. Seven polls therefore spread as three, three and one.
        limits.maxFileBytes = CsvHeader().size() + 3 * line; // three polls a file
        {
            RecordWriter writer(QStringLiteral("/records"), At("2026-12-31 10:15:00.000"), On(disk),
                                failures.Handler(), {}, limits);
            for (int i = 0; i < 7; ++i) // all within one second: the names take "-2", "-3"
                writer.Enqueue(Sample(At("2026-12-31 10:15:00.000").addMSecs(100 * i)));
        }
        QCOMPARE(disk.Names(), (QStringList{"readings-20261231-101500.csv", "readings-20261231-101500-2.csv",
                                            "readings-20261231-101500-3.csv"}));
        int polls = 0;
        for (const QString& name : disk.Names()) {
            const QByteArray file = disk.Files().value(name);
            QVERIFY(file.size() <= limits.maxFileBytes);
            QVERIFY(file.startsWith(CsvHeader()));
            // Subtracts the header of each file, so the total counts polls alone and shows that
            // none was lost at a change of file.
            polls += static_cast<int>(Lines(file).size()) - 1;
        }
        QCOMPARE(polls, 7);
        QVERIFY(failures.Taken().isEmpty());
    }

    void fullDiskEndsWritingOnceAndKeepsWholeLines()
    {
        MemoryDisk disk;
        const qint64 line = CsvLine(Sample(At("2026-12-31 10:15:00.000"))).size();
        // The half line at the end matters: the sixth poll would fit in part, and the test makes
        // sure that no part of it is written.
        disk.capacity = CsvHeader().size() + 5 * line + line / 2; // room for five and a half polls
        Failures failures;
        RecordWriter writer(QStringLiteral("/data/records"), At("2026-12-31 10:15:00.000"), On(disk),
                            failures.Handler());
        for (int i = 0; i < 5; ++i)
            QVERIFY(writer.Enqueue(Sample(At("2026-12-31 10:15:00.000").addMSecs(500 * i))));
        // The result is left unchecked because the failure appears later, when the writer's thread
        // reaches the full disk.
        writer.Enqueue(Sample(At("2026-12-31 10:15:02.500")));
        QTRY_COMPARE(failures.Taken().size(), 1);
        // After the failure Enqueue must refuse further polls, and these refusals must not be
        // reported as new failures; the count is compared again after Finish.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!writer.Enqueue(Sample(At("2026-12-31 10:15:03.000"))));
        writer.Finish();
        QTRY_VERIFY(writer.Finished());
        QCOMPARE(failures.Taken().size(), 1);
        const RecordFailure f = failures.Taken().first();
        QCOMPARE(f.result.problem, WriteProblem::DiskFull);
        QCOMPARE(f.path, QStringLiteral("/data/records/readings-20261231-101500.csv"));
        const QByteArray file = disk.Files().value(disk.Names().first());
        QVERIFY(file.endsWith('\n'));
        // The header and the five polls that fitted; the refused sixth leaves nothing behind.
        QCOMPARE(Lines(file).size(), 6);
    }

    // Either a file has its header or it is not there: a restart on a full disk leaves no empty file.
    void aFileWithoutRoomForItsHeaderIsTakenAway_data()
    {
        QTest::addColumn<int>("linesBefore"); // polls written before the disk fills, the first one at 23:59:59
        QTest::newRow("the first file") << 0;
        QTest::newRow("the file started at midnight") << 1;
    }
    void aFileWithoutRoomForItsHeaderIsTakenAway()
    {
        QFETCH(int, linesBefore);
        MemoryDisk disk;
        const QDateTime first = At("2026-12-31 23:59:59.500");
        const qint64 line = CsvLine(Sample(first)).size();
        // In the first row the header lacks one byte of room. In the second the first file fits
        // whole and leaves 10 bytes, too few for the header that midnight calls for.
        disk.capacity = linesBefore == 0 ? CsvHeader().size() - 1 : CsvHeader().size() + line + 10;
        Failures failures;
        RecordWriter writer(QStringLiteral("/data/records"), first, On(disk), failures.Handler());
        if (linesBefore > 0)
            QVERIFY(writer.Enqueue(Sample(first)));
        writer.Enqueue(Sample(At("2027-01-01 00:00:00.000")));
        QTRY_COMPARE(failures.Taken().size(), 1);
        writer.Finish();
        QTRY_VERIFY(writer.Finished());
        QCOMPARE(failures.Taken().first().result.problem, WriteProblem::DiskFull);
        // The failure names the folder, since the file that could not get its header no longer
        // exists.
        QCOMPARE(failures.Taken().first().path, QStringLiteral("/data/records"));
        // No file is left in the first row and one in the second, which still has its header and
        // its one poll.
        QCOMPARE(disk.Names().size(), linesBefore);
        for (const QByteArray& file : disk.Files())
            QCOMPARE(Lines(file).size(), 1 + linesBefore);
    }

    void aHeldDiskFillsTheQueueAndEndsWritingWithoutWaiting()
    {
        MemoryDisk disk;
        // Set before the writer exists, so that its first append already blocks and the queue can
        // only grow.
        disk.HoldWrites();
        Failures failures;
        WriterLimits limits;
        limits.maxQueued = 8;
        {
            RecordWriter writer(QStringLiteral("/records"), At("2026-12-31 10:15:00.000"), On(disk),
                                failures.Handler(), {}, limits);
            QElapsedTimer clock;
            clock.start();
            bool refused = false;
            // A hundred attempts are far more than the eight places in the queue, so one must be
            // refused while the disk is held. The loop ends at the first refusal.
            for (int i = 0; i < 100 && !refused; ++i)
                refused = !writer.Enqueue(Sample(At("2026-12-31 10:15:00.000").addMSecs(100 * i)));
            QVERIFY(refused);
            QVERIFY2(clock.elapsed() < 5000, "Enqueue waited for the disk");
            // Compared without waiting: the failure must already be reported when Enqueue returns
            // false, as the writer's thread is still stuck in its append.
            QCOMPARE(failures.Taken().size(), 1);
            QCOMPARE(failures.Taken().first().result.problem, WriteProblem::TooSlow);
            // The writer's thread sits in the held append and cannot go on until this call. It
            // comes before the end of the block, where the writer is destroyed.
            disk.ReleaseWrites();
        }
        QCOMPARE(failures.Taken().size(), 1);
        for (const QByteArray& file : disk.Files())
            QVERIFY(file.isEmpty() || file.endsWith('\n'));
    }

    void aReadOnlyDiskFailsAtTheFirstPoll()
    {
        MemoryDisk disk;
        disk.readOnly = true;
        Failures failures;
        RecordWriter writer(QStringLiteral("/records"), At("2026-12-31 10:15:00.000"), On(disk), failures.Handler());
        // Gives the writer's thread time to do something wrong. A file created on starting, not on
        // the first poll, would already have failed on this read-only disk.
        QTest::qWait(50);
        QVERIFY(failures.Taken().isEmpty()); // nothing is made before a poll comes
        writer.Enqueue(Sample(At("2026-12-31 10:15:00.000")));
        QTRY_COMPARE(failures.Taken().size(), 1);
        QCOMPARE(failures.Taken().first().result.problem, WriteProblem::NotWritable);
    }

    void fileSinkLinesAreInTheFileWhileRecording()
    {
        QTemporaryDir dir;
        Failures failures;
        // The records folder does not exist yet; the file sink has to create it together with the
        // file.
        RecordWriter writer(dir.filePath("records"), At("2026-12-31 10:15:00.000"), MakeFileSink, failures.Handler());
        writer.Enqueue(Sample(At("2026-12-31 10:15:00.000")));
        writer.Enqueue(Sample(At("2026-12-31 10:15:00.500")));
        const QString path = dir.filePath("records/readings-20261231-101500.csv");
        // Written at once, not at the next sync: the writer is still running here.
        QTRY_COMPARE_WITH_TIMEOUT(Lines(ReadAll(path)).size(), 3, 5000);
        QVERIFY(failures.Taken().isEmpty());
    }

    void fileSinkReasons_data()
    {
        QTest::addColumn<QString>("folder"); // under the temporary folder
        QTest::addColumn<int>("problem");
        // The parent of the wanted folder is an ordinary file, so the folder cannot be created
        // whatever the permissions are.
        QTest::newRow("folder under a file") << "plain-file/records" << int(WriteProblem::FolderMissing);
        QTest::newRow("folder made") << "new/records" << int(WriteProblem::None);
    }
    void fileSinkReasons()
    {
        QFETCH(QString, folder);
        QFETCH(int, problem);
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain-file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const auto sink = MakeFileSink();
        QCOMPARE(int(sink->Create(dir.filePath(folder), QStringLiteral("a.csv")).problem), problem);
    }

    void fileSinkNeverWritesOverAFile()
    {
        QTemporaryDir dir;
        QFile old(dir.filePath("a.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept\n");
        old.close();
        const auto sink = MakeFileSink();
        // Create must report Exists and leave the content alone. The writer's attempt numbers
        // build on this answer, as it moves on to "-2" when a name is taken.
        QCOMPARE(sink->Create(dir.path(), QStringLiteral("a.csv")).problem, WriteProblem::Exists);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("kept\n"));
    }

    void fileSinkNoticesARemovedFile()
    {
        QTemporaryDir dir;
        const auto sink = MakeFileSink();
        QVERIFY(bool(sink->Create(dir.path(), QStringLiteral("a.csv"))));
        QVERIFY(bool(sink->Append("line\n")));
        QVERIFY(bool(sink->Sync()));
        // On POSIX systems an open file can be removed and still accepts writes, so no write error
        // would show the loss. Sync has to look for the file itself.
        QVERIFY(QFile::remove(dir.filePath("a.csv")));
        QCOMPARE(sink->Sync().problem, WriteProblem::FileRemoved);
    }

    void fileSinkReadOnlyFolder()
    {
        // Root is not held back by permission bits, so the check below would fail although the
        // sink works as it should.
        if (::geteuid() == 0)
            QSKIP("root writes into a folder without write permission; the end-to-end test mounts one read-only");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("records"));
        QVERIFY(::chmod(QFile::encodeName(dir.filePath("records")).constData(), 0555) == 0);
        const auto sink = MakeFileSink();
        QCOMPARE(sink->Create(dir.filePath("records"), QStringLiteral("a.csv")).problem, WriteProblem::NotWritable);
    }

    void recorderShowsOneMessageAndStops()
    {
        MemoryDisk disk;
        // Room for the header but not for a poll: the file is created and kept, so the message
        // names the file and not the folder.
        disk.capacity = CsvHeader().size() + 10;
        Recorder recorder(QStringLiteral("/data/records"), On(disk), {}, [] { return At("2026-12-31 10:15:00.000"); });
        QSignalSpy failed(&recorder, &Recorder::failed);
        recorder.Start();
        QVERIFY(recorder.Recording());
        for (int i = 0; i < 5; ++i)
            recorder.Record(Sample(At("2026-12-31 10:15:00.000").addMSecs(500 * i)));
        // Five polls are sent but one signal is expected. Polls arriving after the first failure
        // must neither be written nor reported.
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(!recorder.Recording());
        recorder.Record(Sample(At("2026-12-31 10:15:05.000")));
        // Waits so that a second signal still under way could arrive before the count is compared
        // again.
        QTest::qWait(100);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(),
                 RecordingTexts::WriteFailed().arg(QStringLiteral("/data/records/readings-20261231-101500.csv"),
                                                 FilesTexts::ReasonDiskFull()));
    }

    void recorderStartsAFreshFileEachTime()
    {
        MemoryDisk disk;
        QDateTime now = At("2026-12-31 10:15:00.000");
        // The clock is read through a reference, so assigning to now further down moves the
        // recorder's time without any real waiting.
        Recorder recorder(QStringLiteral("/records"), On(disk), {}, [&now] { return now; });
        QSignalSpy started(&recorder, &Recorder::fileStarted);
        recorder.Start();
        recorder.Record(Sample(At("2026-12-31 10:15:00.000")));
        QTRY_COMPARE(started.size(), 1);
        QCOMPARE(recorder.CurrentFile(), QStringLiteral("/records/readings-20261231-101500.csv"));
        recorder.Stop();
        recorder.Record(Sample(At("2026-12-31 10:15:00.100"))); // off: not written
        // Still within the second of the first start, so the plain name is taken and the new file
        // must get "-2".
        now = At("2026-12-31 10:15:00.400");
        recorder.Start();
        recorder.Record(Sample(At("2026-12-31 10:15:00.500")));
        QTRY_COMPARE(started.size(), 2);
        QCOMPARE(recorder.CurrentFile(), QStringLiteral("/records/readings-20261231-101500-2.csv"));
        recorder.Stop();
        // Polled, because Stop may return before the writer's thread has finished with its file.
        QTRY_COMPARE(disk.Names().size(), 2);
        // A header and one poll in each file. The poll sent while recording was off would show up
        // as a third line in one of them.
        QTRY_COMPARE(Lines(disk.Files().value(disk.Names()[0])).size(), 2);
        QTRY_COMPARE(Lines(disk.Files().value(disk.Names()[1])).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecording)
#include "test_recording.moc"
