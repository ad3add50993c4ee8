/*
 * Checks how the console picks its language and what changes with it. Bytes of a setting are
 * parsed directly and through a real file, then a language is installed and translated texts,
 * counted texts and a readings line are compared with fixed expectations. A slot whose name ends
 * in _data fills the table for the slot it is named after, which then runs once per row. The
 * installed language is state of the whole process, so the cleanup after every run puts Chinese
 * back.
 */
#include "TestFiles.h"
#include "appfolder/Language.h"
#include "exchange/ExchangeRecord.h"
#include "pipeline/SampleOf.h"
#include "recording/CsvLine.h"
#include "texts/AccessTexts.h"
#include "texts/AlarmTexts.h"
#include "texts/BusTexts.h"
#include "texts/FolderTexts.h"
#include "texts/TelemetryTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<Language>)

namespace {

// Has the column's exact type, which QTest requires of a row's value; a bare std::nullopt would
// not match.
const std::optional<Language> None;

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also after a failed one, so English left behind by
    // one cannot change the texts the next compares.
    void cleanup() { InstallLanguage(Language::Chinese); }

    // What lang.set may hold, and what it may not: a bad value is named in the
    // message and the console stays Chinese.
    void setting_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<Language>>("language");
        QTest::addColumn<QString>("problem"); // empty: none
        const std::optional<Language> en = Language::English;
        const std::optional<Language> zh = Language::Chinese;
        // clang-format off
        QTest::newRow("en") << QByteArray("en") << en << "";
        QTest::newRow("zh") << QByteArray("zh") << zh << "";
        QTest::newRow("line end") << QByteArray("en\n") << en << "";
        QTest::newRow("CR LF") << QByteArray("en\r\n") << en << "";
        QTest::newRow("blanks around") << QByteArray("  zh \t\n") << zh << "";
        // The literal is split because a hex escape takes in the hex digits that follow: in one
        // piece, \xBF would swallow the e of en.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "en\r\n") << en << "";
        // A file that is there but holds nothing is a bad value, whereas noFileIsNoProblem accepts
        // a folder without one.
        QTest::newRow("empty") << QByteArray() << None << FolderTexts::LangSetBadValue("");
        QTest::newRow("only a line end") << QByteArray("\n") << None << FolderTexts::LangSetBadValue("");
        QTest::newRow("other language") << QByteArray("fr\n") << None << FolderTexts::LangSetBadValue("fr");
        QTest::newRow("upper case") << QByteArray("EN") << None << FolderTexts::LangSetBadValue("EN");
        QTest::newRow("locale name") << QByteArray("zh_CN") << None << FolderTexts::LangSetBadValue("zh_CN");
        QTest::newRow("a word") << QByteArray("english") << None << FolderTexts::LangSetBadValue("english");
        // Only the outer line end is trimmed; the inner one stays, so the value is neither en nor
        // zh and the message quotes both lines.
        QTest::newRow("two values") << QByteArray("en\nzh\n") << None << FolderTexts::LangSetBadValue("en\nzh");
        QTest::newRow("as on the command line") << QByteArray("--lang en") << None << FolderTexts::LangSetBadValue("--lang en");
        // The length 3 is given since a plain char pointer would end at the NUL and leave just the
        // e.
        QTest::newRow("NUL inside") << QByteArray("e\0n", 3) << None << FolderTexts::LangSetBadValue(QString::fromUtf8("e\0n", 3));
        // Neither byte can occur in UTF-8, so fromUtf8 puts replacement characters in their place,
        // and those are what the message quotes.
        QTest::newRow("not UTF-8") << QByteArray("\xFF\xFE") << None << FolderTexts::LangSetBadValue(QString::fromUtf8("\xFF\xFE"));
        QTest::newRow("long value shortened") << QByteArray(40, 'x') << None << FolderTexts::LangSetBadValue(QString(16, u'x') + "...");
        // Trimming would leave a good en, yet these 102 bytes are refused, so the size has to
        // count before the blanks are cut off. As in the row above, the message quotes the first
        // 16 characters, here en and 14 blanks.
        QTest::newRow("large file") << (QByteArray("en") + QByteArray(100, ' ')) << None << FolderTexts::LangSetBadValue("en" + QString(14, u' ') + "...");
        // clang-format on
    }
    void setting()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<Language>, language);
        QFETCH(QString, problem);
        const LanguageSetting parsed = ParseLanguageSetting(bytes);
        QCOMPARE(parsed.language, language);
        QCOMPARE(parsed.problem.value_or(QString()), problem);

        // The same through a real file.
        QTemporaryDir folder;
        QVERIFY(WriteFile(folder.filePath(LangSetFile), bytes));
        const LanguageSetting read = ReadLanguageSetting(folder.path());
        QCOMPARE(read.language, language);
        QCOMPARE(read.problem.value_or(QString()), problem);
    }

    void noFileIsNoProblem()
    {
        QTemporaryDir folder;
        const LanguageSetting read = ReadLanguageSetting(folder.path());
        QCOMPARE(read.language, None);
        QVERIFY(!read.problem);
    }

    // A folder named lang.set cannot be read: named once, Chinese stays.
    void unreadableFile()
    {
        QTemporaryDir folder;
        // A directory of that name cannot be opened as a file, whoever runs the test; taking away
        // read permission would not stop root.
        QVERIFY(QDir(folder.path()).mkdir(LangSetFile));
        const LanguageSetting read = ReadLanguageSetting(folder.path());
        QCOMPARE(read.language, None);
        // Has to come before the next line, which dereferences the optional; a failed QVERIFY
        // leaves the function.
        QVERIFY(read.problem);
        QVERIFY2(read.problem->startsWith(QStringLiteral("lang.set")), qPrintable(*read.problem));
    }

    // Chinese: Qt's own parts speak Chinese, the console's texts are their
    // source. English: the console's texts in English, Qt's own as they are.
    void installs_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zh: text box menu") << Language::Chinese << QByteArray("QLineEdit")
                                           << QByteArray("&Copy") << QStringLiteral("复制(&C)");
        QTest::newRow("zh: standard button") << Language::Chinese << QByteArray("QPlatformTheme")
                                             << QByteArray("Cancel") << QStringLiteral("取消");
        QTest::newRow("zh: window text")
            << Language::Chinese << QByteArray("MainWindow") << QByteArray("保存") << QStringLiteral("保存");
        QTest::newRow("zh: added text") << Language::Chinese << QByteArray("DevicesTexts")
                                        << QByteArray("串口映射") << QStringLiteral("串口映射");
        QTest::newRow("en: window text")
            << Language::English << QByteArray("MainWindow") << QByteArray("保存") << QStringLiteral("Save");
        QTest::newRow("en: added text") << Language::English << QByteArray("DevicesTexts")
                                        << QByteArray("串口映射") << QStringLiteral("Port map");
        // In a full run cleanup has put Chinese in just before this row, so &Copy comes back as it
        // is only if installing English takes Qt's Chinese translation away.
        QTest::newRow("en: text box menu")
            << Language::English << QByteArray("QLineEdit") << QByteArray("&Copy") << QStringLiteral("&Copy");
    }
    void installs()
    {
        QFETCH(Language, language);
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, shown);
        QVERIFY(InstallLanguage(language));
        // translate returns the source text when no loaded translator knows it, so rows whose
        // source and shown text are equal pass without an entry for them.
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), shown);
    }

    // English texts that count something agree with their count, and say
    // what they count.
    void englishCounts_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        // The texts in the rows are built right here, while the table is filled, so English must
        // be in place now; englishCounts only compares finished strings and is not touched by the
        // cleanup between rows.
        QVERIFY(InstallLanguage(Language::English));
        QTest::newRow("one alarm") << AccessTexts::AlarmPane(1) << QStringLiteral("1 alarm");
        QTest::newRow("two alarms") << AccessTexts::AlarmPane(2) << QStringLiteral("2 alarms");
        QTest::newRow("one device found")
            << BusTexts::ScanEnded(1) << QStringLiteral("Scan ended: 1 device found");
        QTest::newRow("no device found")
            << BusTexts::ScanStopped(0) << QStringLiteral("Scan stopped: 0 devices found");
        QTest::newRow("a stale rule's seconds")
            << AlarmTexts::StaleLimit(5) << QStringLiteral("no reading for 5 s");
        // The plural follows the first number, the readings waiting: 0 takes readings, 1 in the
        // next row takes reading.
        QTest::newRow("nothing waiting in files that hold sent readings")
            << TelemetryTexts::OutboxSizeValue(0, 62)
            << QStringLiteral("0 readings waiting; the files hold 62 KiB, sent readings included");
        QTest::newRow("one reading waiting")
            << TelemetryTexts::OutboxSizeValue(1, 1)
            << QStringLiteral("1 reading waiting; the files hold 1 KiB, sent readings included");
    }
    void englishCounts()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }

    // The same in Chinese, where no translator is loaded: the count is put in.
    void chineseCounts()
    {
        QVERIFY(InstallLanguage(Language::Chinese));
        QCOMPARE(AccessTexts::AlarmPane(1), QStringLiteral("报警 1 条"));
        QCOMPARE(AlarmTexts::StaleLimit(5), QStringLiteral("无读数 5 秒"));
        QCOMPARE(TelemetryTexts::OutboxSizeValue(0, 62),
                 QStringLiteral("待发 0 条；文件占 62 KiB（含已发出的读数）"));
    }

    // A readings line holds the verdict's code: recorded in one language, it
    // reads the same in the other.
    void readingsLineIsTheSameInEveryLanguage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::newRow("good") << int(VerdictKind::Good) << "ok";
        QTest::newRow("no reply") << int(VerdictKind::NoReply) << "no_reply";
        QTest::newRow("short") << int(VerdictKind::Short) << "short";
        QTest::newRow("exception") << int(VerdictKind::Exception) << "exception";
        QTest::newRow("late") << int(VerdictKind::Late) << "late";
    }
    void readingsLineIsTheSameInEveryLanguage()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        ExchangeRecord record;
        record.kind = ExchangeKind::MeasurementPoll;
        record.station = 2;
        record.ended =
            QDateTime::fromString(QStringLiteral("2027-01-05T10:15:00.000+08:00"), Qt::ISODateWithMs);
        record.verdict.kind = VerdictKind(kind);
        record.verdict.received = 5;
        record.verdict.expected = 37;
        if (record.verdict.kind == VerdictKind::Good)
            record.registers = QList<std::uint16_t>(16, 1234);
        QVERIFY(InstallLanguage(Language::English));
        // The sample is made again under each language, so a translated text slipping in through
        // SampleOf or CsvLine would make the two lines differ.
        const QByteArray english = CsvLine(*SampleOf(record));
        QVERIFY(InstallLanguage(Language::Chinese));
        const QByteArray chinese = CsvLine(*SampleOf(record));
        QCOMPARE(english, chinese);
        // Splitting at commas takes no account of quotes, so field 10, counted from 0, is the code
        // only while no earlier field holds a comma. For a shorter line value gives an empty
        // string, which fails the comparison instead of reading past the end.
        QCOMPARE(QString::fromUtf8(chinese).split(u',').value(10), code);
    }

    // A second choice replaces the first rather than stacking on it.
    void backToChinese()
    {
        // English goes in first so that a leftover of it would show: the console text below would
        // come out in English. The Qt text shows that Qt's Chinese translation is back as well.
        QVERIFY(InstallLanguage(Language::English));
        QVERIFY(InstallLanguage(Language::Chinese));
        QCOMPARE(FolderTexts::LangGivenTwice(),
                 FolderTexts::WithUsage(QStringLiteral("命令行参数 --lang 只能给一次。")));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("复制(&C)"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
