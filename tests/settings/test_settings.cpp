/*
 * Exercises the settings files against real files in a temporary folder: reading good and broken
 * input, saving, appending and blanking a password. A typical case writes raw bytes, calls one
 * read or save function, and compares the parsed values, the error text and the bytes left on
 * disk. Files of records tolerate bad lines and return the rest together with an error, while the
 * two files of numbers give either a value or an error. Helpers make writes fail through another
 * user's rights or a file size limit. The limit acts on the whole process, so its scope is kept
 * close around the save.
 */
#include "CheckedWrite.h"
#include "TestFiles.h"

#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Records = QList<TextRecord>;

// The inode number tells how a file was saved: writing in place keeps it, renaming a new file over
// the old one changes it. Gives 0 when the path cannot be examined.
ino_t InodeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Saves comm.set as a user whom the folder's permissions bind: root is not
// bound by them, so as root the save runs in a child as "nobody".
std::optional<QString> SaveAsBoundUser(const QString& folder, const CommSettings& settings)
{
    // An ordinary user is already bound by the permissions, so the save runs directly. Both
    // branches give the problem text on failure and nullopt on success.
    if (geteuid() != 0) {
        const auto error = SaveCommSet(folder, settings);
        return error ? std::optional<QString>(error->problem) : std::nullopt;
    }
    // The child works on its own copy of memory, so the pipe carries its problem text back. The
    // exit status says whether the child got as far as saving and reporting.
    int channel[2];
    if (pipe(channel) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        // Stays 2 if the child cannot give up root. Such a child sends no text, which would
        // otherwise look like a save without a problem.
        int status = 2;
        // The group is changed first, because after setuid the process no longer has the right to
        // change it.
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            const auto error = SaveCommSet(folder, settings);
            const QByteArray text = error ? error->problem.toUtf8() : QByteArray();
            // An empty text stands for success: writing zero bytes returns 0, which equals its
            // size, and the status becomes 0.
            status = ::write(channel[1], text.constData(), size_t(text.size())) == text.size() ? 0 : 2;
        }
        // Unlike exit, this skips the exit handlers and the buffered output that fork copied from
        // the test program, and it keeps the child from returning into the test.
        _exit(status);
    }
    ::close(channel[1]);
    // With the parent's own write end closed, read gives 0 once the child has exited, and the loop
    // ends. Reading comes before waitpid so that a child with a long text cannot block on a full
    // pipe while the parent waits for it.
    QByteArray text;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, qsizetype(n));
    ::close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Looked at before the text, since a child that failed outside the save may leave the text
    // empty or cut short.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child saving as nobody failed");
    return text.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(text));
}

// Lowers the file size limit to nothing while alive, so every write fails as
// on a full disk, also for root.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process when a write passes the limit. When it is ignored,
        // the write fails with EFBIG instead, an error the save can report.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        // The soft limit alone drops to 0. The hard limit stays, so the destructor may raise the
        // soft one again without being root.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // Puts back the limit and then the signal handling. Until this runs no regular file can grow
    // in the process, whoever writes it.
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(Records)

class TestSettings : public QObject {
    Q_OBJECT

private:
    // Shared by the cases of this class and emptied by init(), so a case may require that its
    // settings file is the only one there.
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so files and
    // folders of one row do not reach the next.
    void init()
    {
        for (const QString& name : QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            QFileInfo info(Path(name));
            // Some cases make a folder under the name of a settings file, which QFile::remove does
            // not delete.
            if (info.isDir())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
    }

    void readRecords_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Records>("records");
        // An empty problem stands for a read without error. Any other text must match in full,
        // including its line and field numbers, which count from 1.
        QTest::addColumn<QString>("problem");
        const Records two{{"u1", "p1"}, {"u2", "p2"}};
        // clang-format off
        QTest::newRow("two records") << QByteArray("\"u1\",\"p1\"\r\n\"u2\",\"p2\"\r\n") << two << "";
        QTest::newRow("comma inside quotes") << QByteArray("\"a,b\",\"c,,d\"\r\n") << Records{{"a,b", "c,,d"}} << "";
        QTest::newRow("last line without CR LF") << QByteArray("\"u1\",\"p1\"\r\n\"u2\",\"p2\"") << two << "";
        QTest::newRow("LF line ends") << QByteArray("\"u1\",\"p1\"\n\"u2\",\"p2\"\n") << two << "";
        // Blanks and tabs around a field are dropped, whether it is quoted or not. The next row
        // keeps those inside the quotes, where they belong to the text.
        QTest::newRow("blanks around fields") << QByteArray("  u1  ,\t\"p1\" \r\n \"u2\" , p2\t\r\n") << two << "";
        QTest::newRow("blanks inside quotes kept") << QByteArray("\" u1 \",\"\"\r\n") << Records{{" u1 ", ""}} << "";
        QTest::newRow("empty texts") << QByteArray("\"\",\"\"\r\n") << Records{{"", ""}} << "";
        QTest::newRow("unquoted texts") << QByteArray("u1,p1\r\n") << Records{{"u1", "p1"}} << "";
        QTest::newRow("empty file") << QByteArray() << Records{} << "";
        // Lines empty or of blanks are not there; a record that cannot be read
        // is passed over, named by its line, and the reading goes on.
        QTest::newRow("trailing empty line") << QByteArray("\"u1\",\"p1\"\r\n\"u2\",\"p2\"\r\n\r\n") << two << "";
        QTest::newRow("blank line between") << QByteArray("\"u1\",\"p1\"\r\n\r\n\"u2\",\"p2\"\r\n") << two << "";
        QTest::newRow("line of blanks between") << QByteArray("\"u1\",\"p1\"\r\n \t \r\n\"u2\",\"p2\"\r\n") << two << "";
        QTest::newRow("line of blanks at the end") << QByteArray("\"u1\",\"p1\"\r\n\"u2\",\"p2\"\r\n   ") << two << "";
        QTest::newRow("blank lines first") << QByteArray("\r\n\n  \r\n\"u1\",\"p1\"\n\"u2\",\"p2\"") << two << "";
        // A bare CR ends the first record. After it come three blank lines, ended by CR LF, by LF
        // and by CR.
        QTest::newRow("blank lines of every line end") << QByteArray("\"u1\",\"p1\"\r\r\n\n\r\"u2\",\"p2\"\r\n") << two << "";
        QTest::newRow("only blank lines") << QByteArray("\r\n  \r\n\t") << Records{} << "";
        // One record a line: a line short of a field, or with one too many, is no record.
        QTest::newRow("odd number of fields") << QByteArray("\"u1\",\"p1\"\r\n\"u2\"\r\n") << Records{{"u1", "p1"}} << "第 2 行的记录无法读取，已跳过（只有 1 个字段，应有 2 个）";
        // Unlike the fields of comm.set, those of a record may not run over a line end, so the
        // halves are two faulty lines and not one record.
        QTest::newRow("fields across line ends") << QByteArray("\"u1\"\r\n\"p1\"\r\n\"u2\",\"p2\"\r\n") << Records{{"u2", "p2"}} << "第 1 行的记录无法读取，已跳过（只有 1 个字段，应有 2 个）\n" "第 2 行的记录无法读取，已跳过（只有 1 个字段，应有 2 个）";
        QTest::newRow("two records on one line") << QByteArray("\"u1\",\"p1\",\"u2\",\"p2\"\r\n\"u3\",\"p3\"") << Records{{"u3", "p3"}} << "第 1 行的记录无法读取，已跳过（字段多于 2 个）";
        QTest::newRow("comma before line end") << QByteArray("\"u1\",\r\n\"u2\",\"p2\"") << Records{{"u2", "p2"}} << "第 1 行的记录无法读取，已跳过（缺少第 2 个字段）";
        QTest::newRow("comma first") << QByteArray(",\"p1\"\r\n") << Records{} << "第 1 行的记录无法读取，已跳过（缺少第 1 个字段）";
        QTest::newRow("quote left open, later records read") << QByteArray("\"u1\",\"p1\r\n\"u2\",\"p2\"\r\n") << Records{{"u2", "p2"}} << "第 1 行的记录无法读取，已跳过（第 1 行第 2 个字段缺少右引号）";
        QTest::newRow("stray quote in the middle") << QByteArray("\"u1\",\"p1\"\r\n\"u2\"x,\"p2\"\r\n\"u3\",\"p3\"\r\n") << Records{{"u1", "p1"}, {"u3", "p3"}} << "第 2 行的记录无法读取，已跳过（第 2 行第 1 个字段的右引号后还有文字）";
        QTest::newRow("two faulty lines, one message") << QByteArray("\"a\r\n\"u1\",\"p1\"\r\n\r\n\"b\"c\r\n") << Records{{"u1", "p1"}} << "第 1 行的记录无法读取，已跳过（第 1 行第 1 个字段缺少右引号）\n" "第 4 行的记录无法读取，已跳过（第 4 行第 1 个字段的右引号后还有文字）";
        QTest::newRow("seven faulty lines, five named") << QByteArray("\"1\r\n\"2\r\n\"3\r\n\"4\r\n\"5\r\n\"6\r\n\"u1\",\"p1\"\r\n\"7\r\n") << Records{{"u1", "p1"}} << "第 1 行的记录无法读取，已跳过（第 1 行第 1 个字段缺少右引号）\n" "第 2 行的记录无法读取，已跳过（第 2 行第 1 个字段缺少右引号）\n" "第 3 行的记录无法读取，已跳过（第 3 行第 1 个字段缺少右引号）\n" "第 4 行的记录无法读取，已跳过（第 4 行第 1 个字段缺少右引号）\n" "第 5 行的记录无法读取，已跳过（第 5 行第 1 个字段缺少右引号）\n" "另有 2 条记录无法读取，也已跳过";
        QTest::newRow("not text in the system encoding") << QByteArray("\"u\xff\",\"p\"\r\n") << Records{} << "第 1 行的记录无法读取，已跳过（含有不是系统编码文字的字节）";
        // The decoder must not hold back the first byte of a character that never ends.
        QTest::newRow("character cut short at the end") << QByteArray("\"u1\",\"p1\"\r\n\"admin\",secr\xd7") << Records{{"u1", "p1"}} << "第 2 行的记录无法读取，已跳过（含有不是系统编码文字的字节）";
        QTest::newRow("byte order mark at the start only") << QByteArray("\xef\xbb\xbf\"u1\",\"p1\"\r\n\xef\xbb\xbf\"u2\",\"p2\"\r\n") << Records{{"u1", "p1"}} << "第 2 行的记录无法读取，已跳过（第 2 行第 1 个字段中有多余的双引号）";
        // clang-format on
    }
    void readRecords()
    {
        QFETCH(QByteArray, content);
        QFETCH(Records, records);
        QFETCH(QString, problem);
        WriteBytes(Path(LoginSetFile), content);
        const RecordList list = ReadLoginSet(dir_.path());
        // Records and error are compared separately because a list can carry both: the records
        // that were read and the report on the lines that were not.
        QCOMPARE(list.records, records);
        if (problem.isEmpty()) {
            QVERIFY2(!list.error, list.error ? qPrintable(list.error->Message()) : "");
        } else {
            QVERIFY(list.error);
            QCOMPARE(list.error->file, LoginSetFile);
            QCOMPARE(list.error->problem, problem);
        }
    }

    // A bad line, first, in the middle or last without its line end, in each
    // file of records: the records on the other lines are read, and the
    // warning names the bad line (and the next, where a bare CR split it).
    void oneBadLineCostsItsRecordOnly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Records>("records");
        // The lines on which the good records are expected, in the order of the records.
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("problem");
        struct Fault {
            const char* name;
            QByteArray bytes;
            // One entry for each line the fault takes up, so the length also tells how far the
            // records after it move down.
            QStringList problems; // %1: the first line it is on
        };
        // Seven faults in three files at three places make 63 rows. The bytes with NULs are given
        // with a length, since a plain C string would end at the first NUL.
        const QList<Fault> faults = {
            {"short at the line end", "\"bob\"", {"只有 1 个字段，应有 2 个"}},
            {"stray quote", "junk \"", {"第 %1 行第 1 个字段中有多余的双引号"}},
            {"quote after a text", "\"COM9\",/dev/tty\"S8", {"第 %1 行第 2 个字段中有多余的双引号"}},
            {"byte outside the encoding", "\"COM9\",\"/dev/\xff\"", {"含有不是系统编码文字的字节"}},
            {"split by a bare CR", "\"carol\",\r\"pw3\"", {"缺少第 2 个字段", "只有 1 个字段，应有 2 个"}},
            {"overlong line", "\"dave\",\"" + QByteArray(5000, 'x') + "\"", {"这一行超过 4096 字节"}},
            {"NUL bytes", QByteArray("\"eve\0\",\"p\0w\"", 13), {"含有空字符（NUL）"}},
        };
        // Each file gets two good records, which must come through whatever stands next to them.
        // The first password has commas in it, so a reader that split inside quotes would fail
        // here.
        const QList<std::pair<QString, Records>> files = {
            {LoginSetFile, {{"alice", "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA"}, {"bob", "pw2"}}},
            {PortsSetFile, {{"COM4", "/dev/ttyUSB0"}, {"COM5", "/dev/serial/by-id/usb-A-if00-port0"}}},
            {StartLoginSetFile, {{"", ""}, {"alice", ""}}},
        };
        for (const auto& [file, good] : files) {
            QList<QByteArray> lines;
            for (const TextRecord& record : good)
                lines << "\"" + record.first.toUtf8() + "\",\"" + record.second.toUtf8() + "\"";
            for (const Fault& fault : faults) {
                const int span = static_cast<int>(fault.problems.size());
                for (const int at : {1, 2, 3}) {
                    QList<QByteArray> all = lines;
                    // Places count from 1 and list positions from 0. A fault at place 2 thus lands
                    // between the two good records.
                    all.insert(at - 1, fault.bytes);
                    QByteArray content = all.join("\r\n");
                    if (at != 3)
                        content += "\r\n"; // the last line of the file has no line end when it is the bad one
                    QList<int> recordLines;
                    for (int i = 1; i <= 3; ++i) {
                        if (i != at)
                            recordLines << (i < at ? i : i + span - 1);
                    }
                    QStringList problems;
                    for (int i = 0; i < span; ++i)
                        problems << QStringLiteral("第 %1 行的记录无法读取，已跳过（%2）")
                                        .arg(at + i)
                                        .arg(fault.problems[i].contains(u'%') ? fault.problems[i].arg(at + i)
                                                                              : fault.problems[i]);
                    // Place 0 does not occur; the empty entry lets the place index the array
                    // directly.
                    static const char* const where[] = {"", "first", "middle", "last, no line end"};
                    QTest::addRow("%s: %s, %s", qPrintable(file), fault.name, where[at])
                        << file << content << good << recordLines << problems.join(u'\n');
                }
            }
        }
    }
    void oneBadLineCostsItsRecordOnly()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(Records, records);
        QFETCH(QList<int>, lines);
        QFETCH(QString, problem);
        WriteBytes(Path(file), content);
        // The file column holds one of three names, so whatever is neither of the first two goes
        // to the reader of startlogin.set.
        const RecordList list = file == LoginSetFile  ? ReadLoginSet(dir_.path())
                                : file == PortsSetFile ? ReadPortsSet(dir_.path())
                                                       : ReadStartLoginSet(dir_.path());
        QCOMPARE(list.records, records);
        // Entry i of lines belongs to entry i of records, so both lists must have the same length
        // and order.
        QCOMPARE(list.lines, lines);
        QVERIFY(list.error);
        QCOMPARE(list.error->file, file);
        QCOMPARE(list.error->problem, problem);
    }

    void missingRecordFile_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::newRow("no file") << false;
        QTest::newRow("a folder of that name") << true;
    }
    void missingRecordFile()
    {
        QFETCH(bool, directory);
        if (directory)
            QVERIFY(QDir(dir_.path()).mkdir(StartLoginSetFile));
        // A folder under that name counts as no file, for the existence check as well as for the
        // reader, and both rows expect the same message.
        QVERIFY(!SettingsFileExists(dir_.path(), StartLoginSetFile));
        const RecordList list = ReadStartLoginSet(dir_.path());
        QVERIFY(list.records.isEmpty());
        QVERIFY(list.error);
        QCOMPARE(list.error->Message(), QStringLiteral("startlogin.set：文件不存在"));
    }

    void readCommSet_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("problem");
        // clang-format off
        QTest::newRow("as written") << QByteArray("4,9600\r\n") << 4 << 9600 << "";
        QTest::newRow("no CR LF") << QByteArray("25,38400") << 25 << 38400 << "";
        QTest::newRow("blanks") << QByteArray("  4 ,\t9600  \r\n") << 4 << 9600 << "";
        // The fields are taken one after another across line ends, so one number to a line is as
        // good as both on one line.
        QTest::newRow("fields on two lines") << QByteArray("4\r\n9600\r\n") << 4 << 9600 << "";
        // Reading stops after the second field, so what follows cannot make the file faulty.
        QTest::newRow("later records not read") << QByteArray("4,9600\r\nrubbish\r\n") << 4 << 9600 << "";
        QTest::newRow("negative") << QByteArray("-1,-9600") << -1 << -9600 << "";
        // These are the largest values that fit: 16 bits for the port and 32 bits for the speed. A
        // speed of 2147483648, one more, is refused below.
        QTest::newRow("16-bit limits") << QByteArray("32767,2147483647") << 32767 << 2147483647 << "";
        QTest::newRow("quoted numbers") << QByteArray("\"4\",\"9600\"") << 4 << 9600 << "";
        QTest::newRow("empty") << QByteArray() << 0 << 0 << "第 1 个字段之前文件已结束";
        QTest::newRow("short") << QByteArray("4\r\n") << 0 << 0 << "第 2 个字段之前文件已结束";
        QTest::newRow("short, no line end") << QByteArray("4") << 0 << 0 << "第 2 个字段之前文件已结束";
        QTest::newRow("70000 port") << QByteArray("70000,9600\r\n") << 0 << 0 << "第 1 个字段超出 16 位整数的范围：70000";
        QTest::newRow("-32769 port") << QByteArray("-32769,9600\r\n") << 0 << 0 << "第 1 个字段超出 16 位整数的范围：-32769";
        QTest::newRow("speed over 32 bits") << QByteArray("4,2147483648\r\n") << 0 << 0 << "第 2 个字段超出 32 位整数的范围：2147483648";
        // The number is too large even for 64 bits. It must still be reported as out of range,
        // with its digits as written, and not wrap round or pass for something other than a
        // number.
        QTest::newRow("huge number") << QByteArray("4,99999999999999999999999\r\n") << 0 << 0 << "第 2 个字段超出 32 位整数的范围：99999999999999999999999";
        QTest::newRow("not a number") << QByteArray("abc,9600\r\n") << 0 << 0 << "第 1 个字段不是整数：“abc”";
        QTest::newRow("fraction") << QByteArray("4,96.5\r\n") << 0 << 0 << "第 2 个字段不是整数：“96.5”";
        // A minus sign is accepted, as the row "negative" shows, but a plus sign is not.
        QTest::newRow("plus sign") << QByteArray("+4,9600\r\n") << 0 << 0 << "第 1 个字段不是整数：“+4”";
        QTest::newRow("empty field") << QByteArray("4,\r\n") << 0 << 0 << "第 2 个字段不是整数：“”";
        // A blank line is a fault here, whereas in the files of records it is passed over. An
        // empty file gets another message, that it ended before field 1.
        QTest::newRow("blank first line") << QByteArray("\r\n4,9600\r\n") << 0 << 0 << "第 1 行是空行";
        QTest::newRow("blank line between fields") << QByteArray("4\r\n\r\n9600\r\n") << 0 << 0 << "第 2 行是空行";
        // clang-format on
    }
    void readCommSet()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, port);
        QFETCH(int, baud);
        QFETCH(QString, problem);
        WriteBytes(Path(CommSetFile), content);
        const Loaded<CommSettings> loaded = ReadCommSet(dir_.path());
        // The result is all or nothing: with a problem there is no value, so the zeros in the port
        // and baud columns of a faulty row are not compared.
        if (problem.isEmpty()) {
            QVERIFY2(loaded.ok(), loaded.error ? qPrintable(loaded.error->Message()) : "");
            QVERIFY(!loaded.error);
            QCOMPARE(int(loaded.value->PortNumber), port);
            QCOMPARE(int(loaded.value->BaudRate), baud);
        } else {
            QVERIFY(!loaded.ok());
            QVERIFY(loaded.error);
            QCOMPARE(loaded.error->file, CommSetFile);
            QCOMPARE(loaded.error->problem, problem);
        }
    }

    void missingCommSet()
    {
        Loaded<CommSettings> loaded = ReadCommSet(dir_.path());
        QVERIFY(!loaded.ok());
        QCOMPARE(loaded.error->Message(), QStringLiteral("comm.set：文件不存在"));
        // The name now belongs to a folder, which must be reported exactly like a file that is not
        // there.
        QVERIFY(QDir(dir_.path()).mkdir(CommSetFile));
        loaded = ReadCommSet(dir_.path());
        QVERIFY(!loaded.ok());
        QCOMPARE(loaded.error->Message(), QStringLiteral("comm.set：文件不存在"));
    }

    void readModSet_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QString>("problem");
        // clang-format off
        QTest::newRow("1,5,8,2") << QByteArray("1,5,8,2\r\n") << QList<int>{1, 5, 8, 2} << "";
        QTest::newRow("one field a line") << QByteArray("1\r\n5\r\n8\r\n2") << QList<int>{1, 5, 8, 2} << "";
        // The missing field is named by its number, and the three fields already read are not
        // handed out as a partial result.
        QTest::newRow("three fields") << QByteArray("1,5,8\r\n") << QList<int>{} << "第 4 个字段之前文件已结束";
        QTest::newRow("station too large") << QByteArray("1,70000,8,2\r\n") << QList<int>{} << "第 2 个字段超出 16 位整数的范围：70000";
        QTest::newRow("length not a number") << QByteArray("1,5,x8,2\r\n") << QList<int>{} << "第 3 个字段不是整数：“x8”";
        // clang-format on
    }
    void readModSet()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, fields);
        QFETCH(QString, problem);
        WriteBytes(Path(ModSetFile), content);
        const Loaded<ModSettings> loaded = ReadModSet(dir_.path());
        if (problem.isEmpty()) {
            QVERIFY2(loaded.ok(), loaded.error ? qPrintable(loaded.error->Message()) : "");
            const ModSettings& m = *loaded.value;
            // The members stand in the order of the fields in the file, so this also fails if two
            // are swapped. The outer parentheses keep the macro from splitting the list at its
            // commas.
            QCOMPARE((QList<int>{m.Leading, m.StationAddress, m.DataLength, m.Trailing}), fields);
        } else {
            QVERIFY(!loaded.ok());
            // The full message is the file name, a full-width colon and the problem text.
            QCOMPARE(loaded.error->Message(), ModSetFile + QStringLiteral("：") + problem);
        }
    }

    void saveCommSet_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QByteArray>("after");
        // clang-format off
        QTest::newRow("new file") << QByteArray() << 4 << 9600 << QByteArray("4,9600\r\n");
        // The new content is shorter than the old, so a save that wrote over the start without
        // cutting the file would leave old text behind it.
        QTest::newRow("replaces a longer file") << QByteArray("25,115200\r\n1,2\r\nrest\r\n") << 4 << 9600 << QByteArray("4,9600\r\n");
        QTest::newRow("negative") << QByteArray("4,9600\r\n") << -3 << 19200 << QByteArray("-3,19200\r\n");
        // clang-format on
    }
    void saveCommSet()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, port);
        QFETCH(int, baud);
        QFETCH(QByteArray, after);
        // An empty "before" means that there is no file yet, not that there is an empty one.
        if (!before.isEmpty())
            WriteBytes(Path(CommSetFile), before);
        const auto error = SaveCommSet(dir_.path(), {std::int16_t(port), baud});
        QVERIFY2(!error, error ? qPrintable(error->Message()) : "");
        QCOMPARE(ReadBytes(Path(CommSetFile)), after);
        // The saved file must be alone in the folder, so a temporary file left over from the save
        // fails the case.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{CommSetFile});
        const Loaded<CommSettings> loaded = ReadCommSet(dir_.path());
        QVERIFY(loaded.ok());
        QCOMPARE(int(loaded.value->PortNumber), port);
        QCOMPARE(int(loaded.value->BaudRate), baud);
    }

    void failedSave_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder under a regular file") << "under file";
        QTest::newRow("full disk") << "full disk";
        QTest::newRow("read-only folder") << "read-only";
    }
    void failedSave()
    {
        QFETCH(QString, kind);
        const QByteArray old("25,38400\r\n");
        QString folder = dir_.path();
        std::optional<SettingsError> error;
        if (kind == "under file") {
            // "plain" is a regular file, so nothing can be created below it, not even by root.
            WriteBytes(Path("plain"), "x");
            folder = Path("plain/app");
            error = SaveCommSet(folder, {4, 9600});
            QVERIFY(!QFileInfo::exists(QDir(folder).filePath(CommSetFile)));
        } else if (kind == "full disk") {
            WriteBytes(Path(CommSetFile), old);
            // Lives to the end of this branch, so the limit is lifted before the checks further
            // down.
            FullDisk full;
            error = SaveCommSet(folder, {4, 9600});
        } else {
            WriteBytes(Path(CommSetFile), old);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            // Root can create files whatever the mode says. The probe finds out whether the mode
            // binds this user before a save is tried.
            QFile probe(Path("probe"));
            const bool writable = probe.open(QIODevice::WriteOnly);
            if (!writable)
                error = SaveCommSet(folder, {4, 9600});
            // Write access comes back before QSKIP, which leaves the function at once. Without it
            // init() could not empty the folder for the next row.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (writable)
                QSKIP("permissions do not bind this user (root); the other rows cover a failed save");
        }
        QVERIFY(error);
        QCOMPARE(error->file, CommSetFile);
        QVERIFY2(error->problem.startsWith(QStringLiteral("无法写入：")), qPrintable(error->problem));
        // A save that reports an error must leave the old bytes whole and no second file beside
        // them. The first kind is left out, as it had no comm.set to begin with.
        if (kind != "under file") {
            QCOMPARE(ReadBytes(Path(CommSetFile)), old);
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{CommSetFile});
        }
    }

    void savePortsSet_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<Records>("records");
        QTest::addColumn<QByteArray>("after");
        // clang-format off
        QTest::newRow("new file, one record") << QByteArray() << Records{{"COM7", "/dev/serial/by-id/usb-A-if00-port0"}} << QByteArray("\"COM7\",\"/dev/serial/by-id/usb-A-if00-port0\"\r\n");
        // The file is written anew from the list: COM2 is not in it and disappears, COM1 gets its
        // new device, and the order is that of the list, not that of the old file.
        QTest::newRow("replaces a longer file in the given order") << QByteArray("\"COM1\",\"/dev/a\"\r\n\"COM2\",\"/dev/b\"\r\n\"COM3\",\"/dev/c\"\r\n") << Records{{"COM3", "/dev/c"}, {"COM1", "/dev/x"}} << QByteArray("\"COM3\",\"/dev/c\"\r\n\"COM1\",\"/dev/x\"\r\n");
        // Saving no records is allowed. It leaves a file of zero bytes, which reads back as an
        // empty list without an error.
        QTest::newRow("no records leaves an empty file") << QByteArray("\"COM1\",\"/dev/a\"\r\n") << Records{} << QByteArray();
        QTest::newRow("path with blanks and commas") << QByteArray() << Records{{"COM25", "/tmp/a b,c/dev"}} << QByteArray("\"COM25\",\"/tmp/a b,c/dev\"\r\n");
        // clang-format on
    }
    void savePortsSet()
    {
        QFETCH(QByteArray, before);
        QFETCH(Records, records);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            WriteBytes(Path(PortsSetFile), before);
        const auto error = SavePortsSet(dir_.path(), records);
        QVERIFY2(!error, error ? qPrintable(error->Message()) : "");
        QCOMPARE(ReadBytes(Path(PortsSetFile)), after);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{PortsSetFile});
        const RecordList list = ReadPortsSet(dir_.path());
        QVERIFY(!list.error);
        QCOMPARE(list.records, records);
    }

    void savePortsSetRefusals_data()
    {
        // A quote or a line break inside a field would not read back as the same record, so it is
        // refused, and the message names the record and the field, both counted from 1.
        QTest::addColumn<Records>("records");
        QTest::addColumn<QString>("problem");
        // clang-format off
        QTest::newRow("quote in the device of record 2") << Records{{"COM1", "/dev/a"}, {"COM2", "/dev/\"b"}} << "无法写入：第 2 条记录：第 2 个字段含有双引号或换行，本文件无法保存";
        QTest::newRow("line break in the name") << Records{{"COM\n1", "/dev/a"}} << "无法写入：第 1 条记录：第 1 个字段含有双引号或换行，本文件无法保存";
        // clang-format on
    }
    void savePortsSetRefusals()
    {
        QFETCH(Records, records);
        QFETCH(QString, problem);
        const QByteArray old("\"COM4\",\"/dev/old\"\r\n");
        WriteBytes(Path(PortsSetFile), old);
        // One bad record refuses the whole list. In the first row record 1 is good, and it is not
        // written either.
        const auto error = SavePortsSet(dir_.path(), records);
        QVERIFY(error);
        QCOMPARE(error->file, PortsSetFile);
        QCOMPARE(error->problem, problem);
        QCOMPARE(ReadBytes(Path(PortsSetFile)), old);
    }

    void savePortsSetOnFullDiskKeepsTheOldFile()
    {
        const QByteArray old("\"COM4\",\"/dev/old\"\r\n");
        WriteBytes(Path(PortsSetFile), old);
        std::optional<SettingsError> error;
        {
            // The inner block ends the size limit right after the save and before the checks.
            FullDisk full;
            error = SavePortsSet(dir_.path(), {{"COM7", "/dev/new"}});
        }
        QVERIFY(error);
        QVERIFY2(error->problem.startsWith(QStringLiteral("无法写入：")), qPrintable(error->problem));
        QCOMPARE(ReadBytes(Path(PortsSetFile)), old);
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList{PortsSetFile});
    }

    // Shared installs: comm.set may be written, its folder may not.
    void saveInPlaceOnlyWhenNoTemporaryFile_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("fileWritable");
        QTest::newRow("writable folder: atomic replace") << true << true;
        QTest::newRow("writable file in an unwritable folder: in place") << false << true;
        QTest::newRow("neither writable: refused") << false << false;
    }
    void saveInPlaceOnlyWhenNoTemporaryFile()
    {
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileWritable);
        // A folder of its own that "nobody" can reach.
        QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/vx-shared-install-XXXXXX";
        // mkdtemp puts the real name into the buffer it is given, so pattern holds the folder's
        // path afterwards. The folder dir_ will not do, as QTemporaryDir makes it for its owner
        // alone.
        QVERIFY(mkdtemp(pattern.data()));
        const QString folder = QFile::decodeName(pattern);
        const QString path = QDir(folder).filePath(CommSetFile);
        const QByteArray old("25,38400\r\n");
        WriteBytes(path, old);
        // Owner, group and others get the same rights on the file and the same write access to the
        // folder. The outcome is therefore the same whether the save runs as the owner or, under
        // root, as another user.
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                         QFile::ReadOther | QFile::WriteOther;
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, fileWritable ? all : readOnly));
        // This is mode 0755, from which the rows make 0777 or 0555. Search permission stays in
        // both, so the file can still be reached. Without write permission no temporary file can
        // be created or renamed in the folder.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(folder, folderWritable ? open | QFile::WriteGroup | QFile::WriteOther
                                                             : open & ~QFile::WriteOwner));
        const ino_t before = InodeOf(path);

        const std::optional<QString> problem = SaveAsBoundUser(folder, {4, 9600});

        // The results are collected first, then the folder is removed, and the checks come last,
        // because a failed check returns at once and would leave the folder behind.
        const QByteArray after = ReadBytes(path);
        const ino_t inode = InodeOf(path);
        // Hidden names are listed too, so a temporary file that starts with a dot would show up in
        // the last check.
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // Deleting files needs write permission on the folder, which two of the rows have taken
        // away.
        QFile::setPermissions(folder, open | QFile::WriteOwner);
        QDir(folder).removeRecursively();
        if (fileWritable) {
            QVERIFY2(!problem, problem ? qPrintable(*problem) : "");
            QCOMPARE(after, QByteArray("4,9600\r\n"));
            // Written in place, the file keeps its inode; replaced, it gets a new one. The old
            // file still exists while its replacement is written, so the number cannot turn up
            // again by chance.
            QCOMPARE(inode == before, !folderWritable);
        } else {
            QVERIFY(problem);
            QVERIFY2(problem->startsWith(QStringLiteral("无法写入：")), qPrintable(*problem));
            QCOMPARE(after, old);
        }
        QCOMPARE(files, QStringList{CommSetFile});
    }

    void recordFilesAreCreatedForTheOwnerOnly()
    {
        // Under this umask a file created with the usual mode 0666 would end up as 0644, so 0600
        // has to come from the append itself. The umask belongs to the whole process and is put
        // back before a check can return.
        const mode_t saved = umask(022);
        const auto error = AppendStartLoginSet(dir_.path(), {"", ""});
        const auto second = AppendLoginSet(dir_.path(), {"op", "pw"});
        umask(saved);
        QVERIFY(!error && !second);
        QCOMPARE(ModeOf(Path(StartLoginSetFile)), mode_t(0600));
        QCOMPARE(ModeOf(Path(LoginSetFile)), mode_t(0600));
    }

    void forgetRememberedPassword_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // clang-format off
        QTest::newRow("the last record") << QByteArray("\"\",\"\"\r\n\"op\",\"pw\"\r\n") << QByteArray("\"\",\"\"\r\n\"op\",\"\"\r\n");
        // Name and password must both match: "ot" has the same password and the third "op" record
        // another one, and both stay. The blank line, the faulty line, each line end and the
        // missing one at the end stay as they are, so the file cannot be rewritten from parsed
        // records alone.
        QTest::newRow("every record of the pair, others kept byte for byte") << QByteArray("\"op\",\"pw\"\n\r\n  \"bad\r\n\"ot\",\"pw\"\r\n\"op\",\"x\"\r\n\"op\",\"pw\"") << QByteArray("\"op\",\"\"\n\r\n  \"bad\r\n\"ot\",\"pw\"\r\n\"op\",\"x\"\r\n\"op\",\"\"");
        // A record that matches is written anew with quotes, so the blanks around its fields go.
        // The match is made on the trimmed fields.
        QTest::newRow("blanks around the fields") << QByteArray(" op , \"pw\" \r\n") << QByteArray("\"op\",\"\"\r\n");
        QTest::newRow("no such record") << QByteArray("\"op\",\"\"\r\n") << QByteArray("\"op\",\"\"\r\n");
        // clang-format on
    }
    void forgetRememberedPassword()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        WriteBytes(Path(StartLoginSetFile), before);
        // The file starts as 0644, so the check for 0600 below shows that access is narrowed as
        // well, even in the row where no record matches.
        QVERIFY(QFile::setPermissions(Path(StartLoginSetFile), QFile::ReadOwner | QFile::WriteOwner |
                                                                   QFile::ReadGroup | QFile::ReadOther));
        const auto error = ForgetStartLoginPassword(dir_.path(), "op", "pw");
        QVERIFY2(!error, error ? qPrintable(error->Message()) : "");
        QCOMPARE(ReadBytes(Path(StartLoginSetFile)), after);
        QCOMPARE(ModeOf(Path(StartLoginSetFile)), mode_t(0600));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{StartLoginSetFile});
    }

    // The three files of records read by one rule.
    void recordFilesShareTheRule()
    {
        // Six lines: 1, 4 and 6 are blank, 2 and 5 hold the good records, and 3 has an open quote.
        const QByteArray content("\r\n\"a\",\"1\"\r\n\"b\r\n \r\n\"c\",\"3\"\r\n\r\n");
        for (const QString& name : {LoginSetFile, StartLoginSetFile, PortsSetFile})
            WriteBytes(Path(name), content);
        for (const RecordList& list :
             {ReadLoginSet(dir_.path()), ReadStartLoginSet(dir_.path()), ReadPortsSet(dir_.path())}) {
            QCOMPARE(list.records, (Records{{"a", "1"}, {"c", "3"}}));
            QCOMPARE(list.lines, (QList<int>{2, 5}));
            QCOMPARE(list.skipped, 1);
            QVERIFY(list.error);
            QCOMPARE(list.error->problem,
                     QStringLiteral("第 3 行的记录无法读取，已跳过（第 3 行第 1 个字段缺少右引号）"));
        }
    }

    void appendTwiceKeepsOrder()
    {
        QVERIFY(!SettingsFileExists(dir_.path(), StartLoginSetFile));
        // The first append creates the file. Two empty texts are a record like others and get a
        // line of quotes, which the reader does not take for a blank line.
        QVERIFY(!AppendStartLoginSet(dir_.path(), {"", ""}));
        QVERIFY(!AppendStartLoginSet(dir_.path(), {"alice", ""}));
        QVERIFY(!AppendStartLoginSet(dir_.path(), {"bob", ""}));
        QCOMPARE(ReadBytes(Path(StartLoginSetFile)),
                 QByteArray("\"\",\"\"\r\n\"alice\",\"\"\r\n\"bob\",\"\"\r\n"));
        const RecordList list = ReadStartLoginSet(dir_.path());
        QVERIFY(!list.error);
        QCOMPARE(list.records, (Records{{"", ""}, {"alice", ""}, {"bob", ""}}));
    }

    void appendAfterLastLineWithoutLineEnd()
    {
        WriteBytes(Path(LoginSetFile), "\"u1\",\"p1\"");
        QVERIFY(!AppendLoginSet(dir_.path(), {"u2", "p2"}));
        QCOMPARE(ReadBytes(Path(LoginSetFile)), QByteArray("\"u1\",\"p1\"\r\n\"u2\",\"p2\"\r\n"));
    }

    void appendRefusesWhatCannotBeStored_data()
    {
        QTest::addColumn<TextRecord>("record");
        QTest::newRow("quote in name") << TextRecord{"a\"b", ""};
        QTest::newRow("line break in password") << TextRecord{"ab", "x\r\ny"};
        QTest::newRow("LF in name") << TextRecord{"a\nb", ""};
    }
    void appendRefusesWhatCannotBeStored()
    {
        QFETCH(TextRecord, record);
        WriteBytes(Path(LoginSetFile), "\"u1\",\"p1\"\r\n");
        const auto error = AppendLoginSet(dir_.path(), record);
        QVERIFY(error);
        QCOMPARE(error->file, LoginSetFile);
        QVERIFY2(error->problem.contains(QStringLiteral("含有双引号或换行")), qPrintable(error->problem));
        // The refusal leaves the file as it was, byte for byte, so an append cannot spoil the
        // records already there.
        QCOMPARE(ReadBytes(Path(LoginSetFile)), QByteArray("\"u1\",\"p1\"\r\n"));
    }

    void appendToFolderOfThatName()
    {
        QVERIFY(QDir(dir_.path()).mkdir(StartLoginSetFile));
        const auto error = AppendStartLoginSet(dir_.path(), {"a", ""});
        QVERIFY(error);
        QCOMPARE(error->file, StartLoginSetFile);
    }

    void appendOnFullDiskReports()
    {
        WriteBytes(Path(StartLoginSetFile), "\"\",\"\"\r\n");
        std::optional<SettingsError> error;
        {
            // As with the saves, the limit covers this one call and ends before the checks.
            FullDisk full;
            error = AppendStartLoginSet(dir_.path(), {"alice", ""});
        }
        QVERIFY(error);
        QCOMPARE(error->file, StartLoginSetFile);
        // No part of the new record may stay behind, since half a line would be a faulty record at
        // the next read.
        QCOMPARE(ReadBytes(Path(StartLoginSetFile)), QByteArray("\"\",\"\"\r\n"));
    }

    void nonAsciiRoundTrip()
    {
        const QString name = QStringLiteral("操作员张三");
        const QString password = QStringLiteral("密码,123");
        QVERIFY(!AppendLoginSet(dir_.path(), {name, password}));
        QVERIFY(!AppendLoginSet(dir_.path(), {"ascii", "x"}));
        const RecordList list = ReadLoginSet(dir_.path());
        QVERIFY(!list.error);
        QCOMPARE(list.records, (Records{{name, password}, {"ascii", "x"}}));
        // The file is kept in the system encoding, so the expected bytes come from an encoder for
        // it and are not spelled out here. The comma in the password needs the quotes to survive.
        QStringEncoder encoder(QStringConverter::System);
        const QByteArray expected =
            encoder(u'"' + name + QStringLiteral("\",\"") + password + QStringLiteral("\"\r\n"));
        // Just the start is compared, because the second record follows it.
        QVERIFY(ReadBytes(Path(LoginSetFile)).startsWith(expected));
    }

    void portsSet()
    {
        // The last line has no line end and must still be read as a record.
        WriteBytes(Path(PortsSetFile), "\"COM5\",\"/dev/ttyUSB0\"\r\n\"COM7\",\"/dev/pts/3\"");
        const RecordList list = ReadPortsSet(dir_.path());
        QVERIFY(!list.error);
        QCOMPARE(list.records, (Records{{"COM5", "/dev/ttyUSB0"}, {"COM7", "/dev/pts/3"}}));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
