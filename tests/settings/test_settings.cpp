#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

using Records = QList<TextRecord>;

// Lowers the file size limit to nothing while alive, so every write fails as
// on a full disk, also for root.
class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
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
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private slots:
    void init()
    {
        for (const QString& name : QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            QFileInfo info(Path(name));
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
        QTest::addColumn<QString>("problem");
        const Records two{{"u1", "p1"}, {"u2", "p2"}};
        // clang-format off
        QTest::newRow("two records") << QByteArray("\"u1\",\"p1\"\r\n\"u2\",\"p2\"\r\n") << two << "";
        QTest::newRow("comma inside quotes") << QByteArray("\"a,b\",\"c,,d\"\r\n") << Records{{"a,b", "c,,d"}} << "";
        QTest::newRow("last line without CR LF") << QByteArray("\"u1\",\"p1\"\r\n\"u2\",\"p2\"") << two << "";
        QTest::newRow("LF line ends") << QByteArray("\"u1\",\"p1\"\n\"u2\",\"p2\"\n") << two << "";
        QTest::newRow("fields across line ends") << QByteArray("\"u1\"\r\n\"p1\"\r\n\"u2\",\"p2\"\r\n") << two << "";
        QTest::newRow("one record on one line") << QByteArray("\"u1\",\"p1\",\"u2\",\"p2\"\r\n") << two << "";
        QTest::newRow("blanks around fields") << QByteArray("  u1  ,\t\"p1\" \r\n \"u2\" , p2\t\r\n") << two << "";
        QTest::newRow("blanks inside quotes kept") << QByteArray("\" u1 \",\"\"\r\n") << Records{{" u1 ", ""}} << "";
        QTest::newRow("empty texts") << QByteArray("\"\",\"\"\r\n") << Records{{"", ""}} << "";
        QTest::newRow("comma before line end") << QByteArray("\"u1\",\r\n") << Records{{"u1", ""}} << "";
        QTest::newRow("empty file") << QByteArray() << Records{} << "";
        QTest::newRow("odd number of fields") << QByteArray("\"u1\",\"p1\"\r\n\"u2\"\r\n") << Records{{"u1", "p1"}} << "record 2: ends before field 2";
        QTest::newRow("blank line between") << QByteArray("\"u1\",\"p1\"\r\n\r\n\"u2\",\"p2\"\r\n") << Records{{"u1", "p1"}} << "record 2: blank line at line 2";
        QTest::newRow("line of blanks at the end") << QByteArray("\"u1\",\"p1\"\r\n\"u2\",\"p2\"\r\n   ") << two << "record 3: blank line at line 3";
        QTest::newRow("quote left open") << QByteArray("\"u1\",\"p1\r\n\"u2\",\"p2\"\r\n") << Records{} << "record 1: field 2 has no closing quote at line 1";
        QTest::newRow("text after closing quote") << QByteArray("\"u1\",\"p1\"\r\n\"u2\"x,\"p2\"\r\n") << Records{{"u1", "p1"}} << "record 2: text after the closing quote of field 1 at line 2";
        QTest::newRow("not text in the system encoding") << QByteArray("\"u\xff\",\"p\"\r\n") << Records{} << "holds bytes that are not text in the system encoding";
        // The decoder must not hold back the first byte of a character that never ends.
        QTest::newRow("character cut short at the end") << QByteArray("\"admin\",secr\xd7") << Records{} << "holds bytes that are not text in the system encoding";
        // clang-format on
    }
    void readRecords()
    {
        QFETCH(QByteArray, content);
        QFETCH(Records, records);
        QFETCH(QString, problem);
        WriteBytes(Path(LoginSetFile), content);
        const RecordList list = ReadLoginSet(dir_.path());
        QCOMPARE(list.records, records);
        if (problem.isEmpty()) {
            QVERIFY2(!list.error, list.error ? qPrintable(list.error->Message()) : "");
        } else {
            QVERIFY(list.error);
            QCOMPARE(list.error->file, LoginSetFile);
            QCOMPARE(list.error->problem, problem);
        }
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
        QVERIFY(!SettingsFileExists(dir_.path(), StartLoginSetFile));
        const RecordList list = ReadStartLoginSet(dir_.path());
        QVERIFY(list.records.isEmpty());
        QVERIFY(list.error);
        QCOMPARE(list.error->Message(), QStringLiteral("startlogin.set: missing"));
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
        QTest::newRow("fields on two lines") << QByteArray("4\r\n9600\r\n") << 4 << 9600 << "";
        QTest::newRow("later records not read") << QByteArray("4,9600\r\nrubbish\r\n") << 4 << 9600 << "";
        QTest::newRow("negative") << QByteArray("-1,-9600") << -1 << -9600 << "";
        QTest::newRow("16-bit limits") << QByteArray("32767,2147483647") << 32767 << 2147483647 << "";
        QTest::newRow("quoted numbers") << QByteArray("\"4\",\"9600\"") << 4 << 9600 << "";
        QTest::newRow("empty") << QByteArray() << 0 << 0 << "ends before field 1";
        QTest::newRow("short") << QByteArray("4\r\n") << 0 << 0 << "ends before field 2";
        QTest::newRow("short, no line end") << QByteArray("4") << 0 << 0 << "ends before field 2";
        QTest::newRow("70000 port") << QByteArray("70000,9600\r\n") << 0 << 0 << "field 1 is out of range for a 16-bit number: 70000";
        QTest::newRow("-32769 port") << QByteArray("-32769,9600\r\n") << 0 << 0 << "field 1 is out of range for a 16-bit number: -32769";
        QTest::newRow("speed over 32 bits") << QByteArray("4,2147483648\r\n") << 0 << 0 << "field 2 is out of range for a 32-bit number: 2147483648";
        QTest::newRow("huge number") << QByteArray("4,99999999999999999999999\r\n") << 0 << 0 << "field 2 is out of range for a 32-bit number: 99999999999999999999999";
        QTest::newRow("not a number") << QByteArray("abc,9600\r\n") << 0 << 0 << "field 1 is not a number: \"abc\"";
        QTest::newRow("fraction") << QByteArray("4,96.5\r\n") << 0 << 0 << "field 2 is not a number: \"96.5\"";
        QTest::newRow("plus sign") << QByteArray("+4,9600\r\n") << 0 << 0 << "field 1 is not a number: \"+4\"";
        QTest::newRow("empty field") << QByteArray("4,\r\n") << 0 << 0 << "field 2 is not a number: \"\"";
        QTest::newRow("blank first line") << QByteArray("\r\n4,9600\r\n") << 0 << 0 << "blank line at line 1";
        QTest::newRow("blank line between fields") << QByteArray("4\r\n\r\n9600\r\n") << 0 << 0 << "blank line at line 2";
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
        QCOMPARE(loaded.error->Message(), QStringLiteral("comm.set: missing"));
        QVERIFY(QDir(dir_.path()).mkdir(CommSetFile));
        loaded = ReadCommSet(dir_.path());
        QVERIFY(!loaded.ok());
        QCOMPARE(loaded.error->Message(), QStringLiteral("comm.set: missing"));
    }

    void readModSet_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QString>("problem");
        // clang-format off
        QTest::newRow("1,5,8,2") << QByteArray("1,5,8,2\r\n") << QList<int>{1, 5, 8, 2} << "";
        QTest::newRow("one field a line") << QByteArray("1\r\n5\r\n8\r\n2") << QList<int>{1, 5, 8, 2} << "";
        QTest::newRow("three fields") << QByteArray("1,5,8\r\n") << QList<int>{} << "ends before field 4";
        QTest::newRow("station too large") << QByteArray("1,70000,8,2\r\n") << QList<int>{} << "field 2 is out of range for a 16-bit number: 70000";
        QTest::newRow("length not a number") << QByteArray("1,5,x8,2\r\n") << QList<int>{} << "field 3 is not a number: \"x8\"";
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
            QCOMPARE((QList<int>{m.Leading, m.StationAddress, m.DataLength, m.Trailing}), fields);
        } else {
            QVERIFY(!loaded.ok());
            QCOMPARE(loaded.error->Message(), ModSetFile + QStringLiteral(": ") + problem);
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
        if (!before.isEmpty())
            WriteBytes(Path(CommSetFile), before);
        const auto error = SaveCommSet(dir_.path(), {std::int16_t(port), baud});
        QVERIFY2(!error, error ? qPrintable(error->Message()) : "");
        QCOMPARE(ReadBytes(Path(CommSetFile)), after);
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
            WriteBytes(Path("plain"), "x");
            folder = Path("plain/app");
            error = SaveCommSet(folder, {4, 9600});
            QVERIFY(!QFileInfo::exists(QDir(folder).filePath(CommSetFile)));
        } else if (kind == "full disk") {
            WriteBytes(Path(CommSetFile), old);
            FullDisk full;
            error = SaveCommSet(folder, {4, 9600});
        } else {
            WriteBytes(Path(CommSetFile), old);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            QFile probe(Path("probe"));
            const bool writable = probe.open(QIODevice::WriteOnly);
            if (!writable)
                error = SaveCommSet(folder, {4, 9600});
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (writable)
                QSKIP("permissions do not bind this user (root); the other rows cover a failed save");
        }
        QVERIFY(error);
        QCOMPARE(error->file, CommSetFile);
        QVERIFY2(error->problem.startsWith("cannot be written: "), qPrintable(error->problem));
        if (kind != "under file") {
            QCOMPARE(ReadBytes(Path(CommSetFile)), old);
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{CommSetFile});
        }
    }

    void appendTwiceKeepsOrder()
    {
        QVERIFY(!SettingsFileExists(dir_.path(), StartLoginSetFile));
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
        QVERIFY2(error->problem.contains("double quote or a line break"), qPrintable(error->problem));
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
            FullDisk full;
            error = AppendStartLoginSet(dir_.path(), {"alice", ""});
        }
        QVERIFY(error);
        QCOMPARE(error->file, StartLoginSetFile);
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
        QStringEncoder encoder(QStringConverter::System);
        const QByteArray expected =
            encoder(u'"' + name + QStringLiteral("\",\"") + password + QStringLiteral("\"\r\n"));
        QVERIFY(ReadBytes(Path(LoginSetFile)).startsWith(expected));
    }

    void portsSet()
    {
        WriteBytes(Path(PortsSetFile), "\"COM5\",\"/dev/ttyUSB0\"\r\n\"COM7\",\"/dev/pts/3\"");
        const RecordList list = ReadPortsSet(dir_.path());
        QVERIFY(!list.error);
        QCOMPARE(list.records, (Records{{"COM5", "/dev/ttyUSB0"}, {"COM7", "/dev/pts/3"}}));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
