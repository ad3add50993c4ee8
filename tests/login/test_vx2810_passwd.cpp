/*
 * Runs the password program named by VX_PASSWD as a child process and checks its exit code, its
 * output and the login file it appends to. RunPasswd feeds it piped input, ParseRecord reads a
 * printed or appended record back with the settings reader, and PasswordMatches then proves the
 * hash against the typed password. The cases expect exit code 0 for success, 1 for a name,
 * password or file that is refused and 2 for wrong arguments. The terminal test starts the program
 * itself, because it needs a pseudo terminal as standard input.
 */
#include "TestFiles.h"

#include "login/PasswordHash.h"
#include "settings/RecordFormat.h"
#include "settings/SettingsFiles.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The exit code stays -1 when the program did not finish in time, did not start or crashed, a
// value that no test expects.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Result RunPasswd(const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.start(QStringLiteral(VX_PASSWD), args);
    process.write(input);
    // Gives the program its end of input. The cases without a line end or without input would
    // otherwise leave it waiting for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// The record printed: name and hash, read back with the settings reader.
bool ParseRecord(const QByteArray& out, QString& name, QString& hash)
{
    // Exactly one line feed, and that one at the end, so the output is a single CR LF record with
    // nothing before or after it.
    if (!out.endsWith("\r\n") || out.count('\n') != 1)
        return false;
    RecordReader reader(QString::fromUtf8(out));
    const auto first = reader.ReadText();
    // The second text is read only if the first was there. AtEnd then refuses a record with a
    // third field, and name and hash are left untouched unless the whole record fits.
    const auto second = first ? reader.ReadText() : std::nullopt;
    if (!second || !reader.AtEnd())
        return false;
    name = *first;
    hash = *second;
    return true;
}

} // namespace

class TestPasswd : public QObject {
    Q_OBJECT

private slots:
    void piped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("password");
        // clang-format off
        QTest::newRow("plain") << "operator" << QByteArray("s3cret\n") << "s3cret";
        QTest::newRow("no line end") << "operator" << QByteArray("s3cret") << "s3cret";
        QTest::newRow("CR LF") << "operator" << QByteArray("s3cret\r\n") << "s3cret";
        // What follows the first line end is ignored and does not become part of the password.
        QTest::newRow("only the first line") << "operator" << QByteArray("one\ntwo\n") << "one";
        // The comma has to stay inside the quoted field: the name must come back whole and not as
        // two fields.
        QTest::newRow("comma in name, Chinese password") << "张三,1" << QString("密码 x").toUtf8() << "密码 x";
        // clang-format on
    }
    void piped()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, input);
        QFETCH(QString, password);
        const Result result = RunPasswd({name}, input);
        QCOMPARE(result.exitCode, 0);
        QString recordName, hash;
        QVERIFY2(ParseRecord(result.out, recordName, hash), result.out.constData());
        QCOMPARE(recordName, name);
        QVERIFY(hash.startsWith("$argon2id$"));
        QVERIFY(PasswordMatches(hash, password));
        // One more character must fail, which shows that the comparison above does not simply
        // accept whatever it is given.
        QVERIFY(!PasswordMatches(hash, password + "x"));
        QVERIFY(!result.out.contains(password.toUtf8()));
    }

    // Wrong arguments give 2; a name or password that cannot be stored gives 1.
    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        // clang-format off
        QTest::newRow("no name") << QStringList{} << QByteArray("pw\n") << 2;
        QTest::newRow("two names") << QStringList{"a", "b"} << QByteArray("pw\n") << 2;
        // The one word after --append is taken as the file, so the name is what is missing.
        QTest::newRow("--append without a name") << QStringList{"--append", "login.set"} << QByteArray("pw\n") << 2;
        // An option it does not know is no account name: asking for help makes no "--help" account.
        QTest::newRow("--help") << QStringList{"--help"} << QByteArray("pw\n") << 2;
        QTest::newRow("-h") << QStringList{"-h"} << QByteArray("pw\n") << 2;
        QTest::newRow("--append with an option as name") << QStringList{"--append", "login.set", "--help"} << QByteArray("pw\n") << 2;
        QTest::newRow("empty name") << QStringList{""} << QByteArray("pw\n") << 1;
        QTest::newRow("quote in name") << QStringList{"a\"b"} << QByteArray("pw\n") << 1;
        QTest::newRow("line break in name") << QStringList{"a\nb"} << QByteArray("pw\n") << 1;
        QTest::newRow("quote in password") << QStringList{"a"} << QByteArray("p\"w\n") << 1;
        // A CR right before the line feed belongs to the line end, as the CR LF case of piped
        // shows; anywhere else it is refused.
        QTest::newRow("CR inside password") << QStringList{"a"} << QByteArray("p\rw\n") << 1;
        QTest::newRow("empty password") << QStringList{"a"} << QByteArray("\n") << 1;
        QTest::newRow("no input") << QStringList{"a"} << QByteArray() << 1;
        // clang-format on
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        const Result result = RunPasswd(args, input);
        QCOMPARE(result.exitCode, exitCode);
        // Nothing may reach standard output on a refusal, so output redirected into a file gains
        // no half record. The reason goes to standard error.
        QVERIFY(result.out.isEmpty());
        QVERIFY(!result.err.isEmpty());
    }

    // "before" is the file at the start and "kept" is what must precede the new record. A last
    // line without a line end gets CR LF first, or the new record would run on in the same line: 9
    // bytes become 11.
    void append_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("kept");
        // clang-format off
        QTest::newRow("last line without CR LF") << QByteArray("\"u1\",\"p1\"") << QByteArray("\"u1\",\"p1\"\r\n");
        QTest::newRow("last line with CR LF") << QByteArray("\"u1\",\"p1\"\r\n") << QByteArray("\"u1\",\"p1\"\r\n");
        // A lone line feed already ends the line, so it is neither completed nor rewritten.
        QTest::newRow("last line with LF") << QByteArray("\"u1\",\"p1\"\n") << QByteArray("\"u1\",\"p1\"\n");
        QTest::newRow("no file") << QByteArray() << QByteArray();
        // clang-format on
    }
    void append()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, kept);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(LoginSetFile);
        if (!before.isEmpty()) {
            QVERIFY(WriteFile(path, before));
            // Differs from the 0600 expected of a new file, so the mode check below tells a kept
            // mode from a freshly set one.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        }
        // The child inherits this mask. It takes away no read permission, so the 0600 of a new
        // file must come from the program itself. It is restored at once because it applies to the
        // whole test process.
        const mode_t saved = umask(022);
        const Result result = RunPasswd({"--append", path, "新用户"}, "Append-pw1\n");
        umask(saved);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());
        const QByteArray after = ReadBytes(path);
        QVERIFY2(after.startsWith(kept), after.constData());
        QString name, hash;
        // What follows the kept part must be exactly one record, so no blank line may slip in
        // between.
        QVERIFY2(ParseRecord(after.mid(kept.size()), name, hash), after.constData());
        QCOMPARE(name, QStringLiteral("新用户"));
        QVERIFY(PasswordMatches(hash, "Append-pw1"));
        const RecordList list = ReadLoginSet(dir.path());
        QVERIFY(!list.error);
        QCOMPARE(list.records.size(), before.isEmpty() ? 1 : 2);
        QCOMPARE(ModeOf(path), mode_t(before.isEmpty() ? 0600 : 0640));
        // Hidden files are listed as well, so a temporary or lock file left behind would fail the
        // test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{LoginSetFile});
    }

    void refusedAppendWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("quote in password") << "op" << QByteArray("p\"w\n");
        QTest::newRow("empty password") << "op" << QByteArray("\n");
        QTest::newRow("no input") << "op" << QByteArray();
        QTest::newRow("quote in name") << "o\"p" << QByteArray("pw\n");
    }
    void refusedAppendWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(LoginSetFile);
        // Without a line end on purpose: if the program completed the line before refusing, the
        // bytes would differ.
        const QByteArray before("\"u1\",\"p1\"");
        QVERIFY(WriteFile(path, before));
        const Result result = RunPasswd({"--append", path, name}, input);
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!result.err.isEmpty());
        QCOMPARE(ReadBytes(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{LoginSetFile});
        // Nor is a missing file created.
        const QString missing = QDir(dir.path()).filePath("other.set");
        QCOMPARE(RunPasswd({"--append", missing, name}, input).exitCode, 1);
        QVERIFY(!QFile::exists(missing));
    }

    void appendToAFolderIsRefused()
    {
        QTemporaryDir dir;
        const Result result = RunPasswd({"--append", dir.path(), "op"}, "pw\n");
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!result.err.isEmpty());
    }

    // On a terminal the password is asked twice and never echoed.
    void terminal_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("same twice") << QByteArray("Tty-pw9\nTty-pw9\n") << 0;
        QTest::newRow("differing") << QByteArray("Tty-pw9\nTty-pw8\n") << 1;
    }
    void terminal()
    {
        QFETCH(QByteArray, typed);
        QFETCH(int, exitCode);
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // The other end cannot be opened by its name until it has been granted and unlocked.
        QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
        QProcess process;
        // Only standard input is the terminal. The prompts are read from the error pipe, while an
        // echo of the typed text would turn up at the master end.
        process.setStandardInputFile(QString::fromLocal8Bit(ptsname(master)));
        process.start(QStringLiteral(VX_PASSWD), {"tty-user"});
        QVERIFY(process.waitForStarted());

        // Type only once the echo is off, or the line discipline would echo at once.
        QElapsedTimer clock;
        clock.start();
        termios mode{};
        while (tcgetattr(master, &mode) == 0 && (mode.c_lflag & ECHO) && clock.elapsed() < 30000)
            QTest::qWait(10);
        QVERIFY(!(mode.c_lflag & ECHO));
        // Both answers go in at once; the second one waits in the terminal until the program asks
        // again.
        QCOMPARE(write(master, typed.constData(), size_t(typed.size())), ssize_t(typed.size()));
        QVERIFY(process.waitForFinished(60000));

        QByteArray shown;
        char buffer[256];
        pollfd ready{master, POLLIN, 0};
        // The program has ended, so poll with no timeout takes what is already there. A plain read
        // could block when nothing was echoed.
        while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            shown.append(buffer, n);
        }
        close(master);
        // The part common to both typed passwords, so an echo of either one is caught.
        QVERIFY2(!shown.contains("Tty-pw"), shown.constData());
        QCOMPARE(process.exitCode(), exitCode);
        const QByteArray err = process.readAllStandardError();
        // Both prompts are expected in the differing case too, since the two entries are compared
        // after the second.
        QVERIFY2(err.contains("密码：") && err.contains("再输入一次密码："), err.constData());
        if (exitCode == 0) {
            QString name, hash;
            QVERIFY(ParseRecord(process.readAllStandardOutput(), name, hash));
            QCOMPARE(name, QString("tty-user"));
            QVERIFY(PasswordMatches(hash, "Tty-pw9"));
        } else {
            QVERIFY(process.readAllStandardOutput().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestPasswd)
#include "test_vx2810_passwd.moc"
