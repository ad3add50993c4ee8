/*
 * Reads recorded CSV files back into runs of trend points and checks the result, first through the
 * file reader, then through the piecewise parser and the threaded loader. Most cases build the
 * bytes from a header and line helpers, write them to a temporary folder, read them, and compare
 * either the runs and an optional note or one problem text. A file with a problem yields no runs,
 * while a torn end keeps the readings before it and adds a note. The loader cases use larger files
 * and cover both delivery and early destruction.
 */
#include "recording/CsvLine.h"
#include "recording/RecordingFile.h"
#include "recording/RecordingLoader.h"
#include "texts/RecordingTexts.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Most cases are files recorded before the alarms column: they must still open.
const QByteArray Header = CsvHeader().replace(",alarms", "");
// 2026-12-31T10:15:00.000+08:00
constexpr std::int64_t T0 = 1798683300000;

// The default cells agree with each other: a reading is its raw register divided by 100, as 1234
// gives 12.34, while raw 65535 goes with 00.00. A row that changes one must change the other too,
// unless the disagreement is what it tests. With the time this makes 12 cells, the count the old
// header asks for.
QByteArray Line(const char* time,
                const char* cells = "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,正常,38.2")
{
    return QByteArray(time) + ',' + cells + '\n';
}

const QByteArray First = Line("2026-12-31T10:15:00.000+08:00");
const QByteArray Second = Line("2026-12-31T10:15:01.000+08:00");

// A run as the trend holds it: (ms from T0, value of channel 1 or -1).
using Run = QList<std::pair<qint64, int>>;

// Shifts times to T0 and turns a missing value into -1, so expected runs stay short and a gap
// cannot be mistaken for a reading of 0. Each store is one run.
QList<Run> RunsOf(const RecordedReadings& readings)
{
    QList<Run> runs;
    for (const TrendStore& store : readings.runs) {
        Run run;
        for (std::size_t i = 0; i < store.Size(); ++i) {
            const TrendPoint& p = store.At(i);
            run.append({p.ms - T0, p.values[0] == TrendStore::NoValue ? -1 : p.values[0]});
        }
        runs.append(run);
    }
    return runs;
}

RecordingRead ReadBytes(const QByteArray& bytes)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("readings-20261231-101500.csv"));
    // QVERIFY returns without a value and so cannot be used in this helper; a failed or short
    // write aborts the program instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    // Closing flushes the buffered bytes, so the reader finds a complete file. The folder and the
    // file go away on return.
    file.close();
    return ReadRecordingFile(file.fileName(), {});
}

} // namespace

// The alias Run keeps the comma of std::pair out of this macro and of QFETCH, where it would split
// the type into two arguments.
Q_DECLARE_METATYPE(QList<Run>)

class TestRecordingFile : public QObject {
    Q_OBJECT

private slots:
    void goodFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<Run>>("runs");
        QTest::addColumn<QString>("note");
        const Run two{{0, 1234}, {1000, 1234}};
        // clang-format off
        QTest::newRow("as written") << Header + First + Second << QList<Run>{two} << "";
        QTest::newRow("CR LF line ends") << QByteArray(Header).replace("\n", "\r\n") + QByteArray(First).replace("\n", "\r\n") + QByteArray(Second).replace("\n", "\r\n") << QList<Run>{two} << "";
        QTest::newRow("header only") << Header << QList<Run>{} << RecordingTexts::NoReadings();
        QTest::newRow("empty file") << QByteArray() << QList<Run>{} << RecordingTexts::NoReadings();
        QTest::newRow("header cut short") << Header.left(20) << QList<Run>{} << RecordingTexts::TornLastLine().arg(1);
        QTest::newRow("torn last line") << Header + First + Second + Line("2026-12-31T10:15:02.000+08:00").left(40) << QList<Run>{two} << RecordingTexts::TornLastLine().arg(4);
        // The zeros have no line end after them and so are a torn end. A NUL in a line that does
        // end is a problem, as badFiles_data shows.
        QTest::newRow("NUL bytes after a crash") << Header + First + Second + QByteArray(64, '\0') << QList<Run>{two} << RecordingTexts::TornLastLine().arg(4);
        QTest::newRow("no reply: a gap") << Header + First + Line("2026-12-31T10:15:01.000+08:00", ",,,,,,,,2,无应答,") + Line("2026-12-31T10:15:02.000+08:00") << QList<Run>{{{0, 1234}, {1000, -1}, {2000, 1234}}} << "";
        QTest::newRow("a frame that was not a good reply: its registers kept, a gap") << Header + First + Line("2026-12-31T10:15:01.000+08:00", ",,,,56841,13570,3,4,2,other_station,20.0") + Line("2026-12-31T10:15:02.000+08:00") << QList<Run>{{{0, 1234}, {1000, -1}, {2000, 1234}}} << "";
        QTest::newRow("65535 shows as 0") << Header + Line("2026-12-31T10:15:00.000+08:00", "00.00,00.00,00.00,00.00,65535,0,0,0,2,正常,1.0") << QList<Run>{{{0, 0}}} << "";
        QTest::newRow("registers that did not arrive") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,,,,1234,,,,2,不完整,3.5") << QList<Run>{{{0, 1234}}} << "";
        QTest::newRow("quoted verdict with a comma") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,\"异常, 码 2 \"\"x\"\"\",38.2") << QList<Run>{{{0, 1234}}} << "";
        // 10:14:30 is 30 seconds before T0, so its point is at -30000. The step back opens a
        // second run, which keeps time from going back within a run.
        QTest::newRow("clock set back: a new run") << Header + First + Second + Line("2026-12-31T10:14:30.000+08:00") << QList<Run>{two, {{-30000, 1234}}} << "";
        // A step ahead does not split the run, even one of 24 hours, which is 86,400,000 ms.
        QTest::newRow("clock jumps ahead") << Header + First + Line("2027-01-01T10:15:00.000+08:00") << QList<Run>{{{0, 1234}, {86'400'000, 1234}}} << "";
        QTest::newRow("with the alarms column") << CsvHeader() + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,正常,38.2,ch1:high;ch4:stale") + Line("2026-12-31T10:15:01.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,正常,38.2,") << QList<Run>{two} << "";
        // The verdict as a code (written now), and in the words of older files, in either language.
        QTest::newRow("verdict codes") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,ok,38.2") + Line("2026-12-31T10:15:01.000+08:00", ",,,,,,,,2,no_reply,") << QList<Run>{{{0, 1234}, {1000, -1}}} << "";
        QTest::newRow("verdict in older English words") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,Good,38.2") + Line("2026-12-31T10:15:01.000+08:00", ",,,,,,,,2,No reply,") << QList<Run>{{{0, 1234}, {1000, -1}}} << "";
        QTest::newRow("another offset") << Header + Line("2026-12-31T02:15:00.000+00:00") << QList<Run>{{{0, 1234}}} << "";
        // clang-format on
    }
    void goodFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<Run>, runs);
        QFETCH(QString, note);
        const RecordingRead read = ReadBytes(bytes);
        QVERIFY2(!read.problem, qPrintable(read.problem.value_or(QString())));
        QCOMPARE(RunsOf(read.readings), runs);
        QCOMPARE(read.readings.note.value_or(QString()), note);
    }

    // Not a recording: one message naming what is wrong and where.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QByteArray longLine = Header + First;
        longLine.insert(longLine.size() - 1, QByteArray(5000, 'x'));
        // clang-format off
        QTest::newRow("wrong header") << QByteArray("name,value\n1,2\n") << RecordingTexts::NoHeader();
        QTest::newRow("other columns") << QByteArray("time,ch1,ch2\n") << RecordingTexts::OtherColumns().arg("time,ch1,ch2");
        QTest::newRow("traffic log") << QByteArray("time,direction,bytes,verdict,response_ms\n") << RecordingTexts::OtherColumns().arg("time,direction,bytes,verdict,response_ms");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << RecordingTexts::NoHeader();
        // These bytes are also past the 4096 limit of a line, yet the answer is about the header
        // and not about an overlong line.
        QTest::newRow("binary without line ends") << QByteArray(10000, '\x01') << RecordingTexts::NoHeader();
        QTest::newRow("NUL in a line") << Header + QByteArray("2026\0", 5) + "\n" + First << RecordingTexts::Binary().arg(2);
        QTest::newRow("not UTF-8") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,\xd5\xfd\xb3\xa3,38.2") + Second << RecordingTexts::NotUtf8().arg(2);
        QTest::newRow("too few cells") << Header + First + "2026-12-31T10:15:01.000+08:00,12.34\n" + Second << RecordingTexts::CellCount().arg(3).arg(2);
        QTest::newRow("too many cells") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,正常,38.2,x") << RecordingTexts::CellCount().arg(2).arg(13);
        QTest::newRow("an alarms cell under the old header") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,正常,38.2,ch1:high") << RecordingTexts::CellCount().arg(2).arg(13);
        QTest::newRow("no alarms cell under the new header") << CsvHeader() + First << RecordingTexts::CellCount().arg(2).arg(12);
        QTest::newRow("bad time") << Header + Line("2026-13-31T10:15:00.000+08:00") + Second << RecordingTexts::BadCell().arg(2).arg("time", "2026-13-31T10:15:00.000+08:00");
        QTest::newRow("time without offset") << Header + Line("2026-12-31T10:15:00.000") << RecordingTexts::BadCell().arg(2).arg("time", "2026-12-31T10:15:00.000");
        QTest::newRow("raw value too large") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,65536,5,65535,65534,2,正常,38.2") + Second << RecordingTexts::BadCell().arg(2).arg("raw1", "65536");
        QTest::newRow("reading that is no number") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.3x,00.05,00.00,655.34,1234,5,65535,65534,2,正常,38.2") + Second << RecordingTexts::BadCell().arg(2).arg("ch1", "12.3x");
        QTest::newRow("reading against its raw value") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.35,00.05,00.00,655.34,1234,5,65535,65534,2,正常,38.2") + Second << RecordingTexts::Mismatch().arg(2).arg("ch1", "1234");
        QTest::newRow("reading without raw value") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,,,,,,,,2,正常,38.2") + Second << RecordingTexts::NoRaw().arg(2).arg("ch1");
        QTest::newRow("station too large") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,256,正常,38.2") + Second << RecordingTexts::BadCell().arg(2).arg("station", "256");
        QTest::newRow("quote left open") << Header + Line("2026-12-31T10:15:00.000+08:00", "12.34,00.05,00.00,655.34,1234,5,65535,65534,2,\"正常,38.2") + Second << RecordingTexts::BadQuote().arg(2);
        QTest::newRow("blank line in the middle") << Header + First + "\n" + Second << RecordingTexts::CellCount().arg(3).arg(1);
        QTest::newRow("overlong line") << longLine + Second << RecordingTexts::LineTooLong().arg(2).arg(4096);
        QByteArray backwards = Header;
        for (int i = 0; i < 140; ++i)
            backwards += Line(i % 2 ? "2026-12-31T10:15:00.000+08:00" : "2026-12-31T10:15:01.000+08:00");
        QTest::newRow("time going back at every other line") << backwards << RecordingTexts::TooManyClockSteps().arg(1 + 2 * 64).arg(64);
        // clang-format on
    }
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        const RecordingRead read = ReadBytes(bytes);
        QVERIFY(read.problem);
        QCOMPARE(*read.problem, problem);
        QVERIFY(read.readings.runs.empty());
    }

    void missingFile()
    {
        QTemporaryDir dir;
        const RecordingRead read = ReadRecordingFile(dir.filePath("none.csv"), {});
        QVERIFY(read.problem);
        QVERIFY(read.problem->startsWith(RecordingTexts::CannotReadFile().section(u'（', 0, 0)));
    }

    // The pieces a file comes in never change what it reads as.
    void piecesOfAnySize()
    {
        QByteArray bytes = Header;
        for (int i = 0; i < 50; ++i)
            bytes += Line(
                qPrintable(QStringLiteral("2026-12-31T10:15:%1.000+08:00").arg(i, 2, 10, QLatin1Char('0'))));
        bytes += First.left(30);
        // Pieces of one byte split the header, the line ends and the multi-byte characters of the
        // verdict. Pieces of 7 and 100 bytes meet the 88-byte lines at shifting places.
        for (const std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{100}}) {
            RecordingParser parser;
            for (qsizetype at = 0; at < bytes.size(); at += qsizetype(size))
                QVERIFY(parser.Feed(bytes.constData() + at,
                                    std::min<std::size_t>(size, std::size_t(bytes.size() - at))));
            // Finish tells the parser that no more bytes will come, which turns the open last line
            // into the note, so it has to run before Take.
            QVERIFY(!parser.Finish());
            const RecordedReadings readings = parser.Take();
            QCOMPARE(readings.polls, 50);
            QCOMPARE(readings.runs.size(), std::size_t{1});
            QCOMPARE(readings.note.value_or(QString()), RecordingTexts::TornLastLine().arg(52));
        }
    }

    void loaderReportsOnItsThread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("readings-20261231-101500.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Header);
        // Each line carries the same time. An equal time is not a step back, so the readings are
        // accepted and each line counts as a poll.
        for (int i = 0; i < 30000; ++i)
            file.write(First);
        file.close();
        RecordingLoader loader(path);
        // Both spies are connected before Start, so an early signal is not missed.
        QSignalSpy progress(&loader, &RecordingLoader::progress);
        QSignalSpy loaded(&loader, &RecordingLoader::loaded);
        loader.Start();
        QVERIFY(loaded.wait(30000));
        QVERIFY(!progress.isEmpty());
        // The file has 30,000 polls and progress still ends at 1000, so the value is not a count
        // of lines.
        QCOMPARE(progress.last().first().toInt(), 1000);
        const auto readings = loaded.first().first().value<std::shared_ptr<const RecordedReadings>>();
        QCOMPARE(readings->polls, 30000);
    }

    void loaderGoneBeforeItEndsStopsQuietly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("readings.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Header);
        // At 88 bytes a line this is about 8.8 MB, which makes it likely that the thread is still
        // reading when the loader is destroyed.
        for (int i = 0; i < 100000; ++i)
            file.write(First);
        file.close();
        auto loader = std::make_unique<RecordingLoader>(path);
        loader->Start();
        loader.reset(); // joins the thread, which stops at its next piece
        // Gives events still queued for this thread their chance to run. No check follows: the
        // case passes if neither the join nor this delivery hangs or crashes.
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(TestRecordingFile)
#include "test_recording_file.moc"
