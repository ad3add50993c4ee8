#include "TestFiles.h"
#include "appfolder/Language.h"
#include "texts/FolderTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(std::optional<Language>)

namespace {

const std::optional<Language> None;

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "en\r\n") << en << "";
        QTest::newRow("empty") << QByteArray() << None << FolderTexts::LangSetBadValue("");
        QTest::newRow("only a line end") << QByteArray("\n") << None << FolderTexts::LangSetBadValue("");
        QTest::newRow("other language") << QByteArray("fr\n") << None << FolderTexts::LangSetBadValue("fr");
        QTest::newRow("upper case") << QByteArray("EN") << None << FolderTexts::LangSetBadValue("EN");
        QTest::newRow("locale name") << QByteArray("zh_CN") << None << FolderTexts::LangSetBadValue("zh_CN");
        QTest::newRow("a word") << QByteArray("english") << None << FolderTexts::LangSetBadValue("english");
        QTest::newRow("two values") << QByteArray("en\nzh\n") << None << FolderTexts::LangSetBadValue("en\nzh");
        QTest::newRow("as on the command line") << QByteArray("--lang en") << None << FolderTexts::LangSetBadValue("--lang en");
        QTest::newRow("NUL inside") << QByteArray("e\0n", 3) << None << FolderTexts::LangSetBadValue(QString::fromUtf8("e\0n", 3));
        QTest::newRow("not UTF-8") << QByteArray("\xFF\xFE") << None << FolderTexts::LangSetBadValue(QString::fromUtf8("\xFF\xFE"));
        QTest::newRow("long value shortened") << QByteArray(40, 'x') << None << FolderTexts::LangSetBadValue(QString(16, u'x') + "...");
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
        QVERIFY(QDir(folder.path()).mkdir(LangSetFile));
        const LanguageSetting read = ReadLanguageSetting(folder.path());
        QCOMPARE(read.language, None);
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
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), shown);
    }

    // A second choice replaces the first rather than stacking on it.
    void backToChinese()
    {
        QVERIFY(InstallLanguage(Language::English));
        QVERIFY(InstallLanguage(Language::Chinese));
        QCOMPARE(FolderTexts::LangGivenTwice(),
                 FolderTexts::WithUsage(QStringLiteral("命令行参数 --lang 只能给一次。")));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("复制(&C)"));
    }
};

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
