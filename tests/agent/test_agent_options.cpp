/*
 * Gives argument lists to ParseAgentOptions and AgentLanguageAsked and compares the answers, then
 * checks the single line of text that LogLine builds. The parser's answer carries options, empty
 * when the line is bad, and error, the sentence naming what was wrong; good cases therefore test
 * options before reading it, bad ones compare error. The slots share no state, so their order does
 * not matter, and a slot ending in _data feeds its rows to the slot of the same name.
 */
#include "agent/AgentLog.h"
#include "agent/AgentOptions.h"
#include "texts/AgentTexts.h"

#include <QtTest>

class TestAgentOptions : public QObject {
    Q_OBJECT

private slots:
    void GoodLinesGiveTheirOptions()
    {
        // A value may stand apart ("--lang zh") or be joined with "=" ("--interval=250"); one line
        // mixes both spellings.
        const AgentCommandLine line = ParseAgentOptions(
            {"--folder", "/var/lib/vx2810-agent/ttyUSB0", "--interval=250", "--record", "--lang", "zh"});
        QVERIFY2(line.options, qPrintable(line.error));
        // folder holds the option's name and its value as two entries, not the bare path.
        QCOMPARE(line.options->folder, (QStringList{"--folder", "/var/lib/vx2810-agent/ttyUSB0"}));
        QCOMPARE(line.options->intervalMs, 250);
        QVERIFY(line.options->record);
        QCOMPARE(line.options->language, Language::Chinese);
        QVERIFY(!line.options->check && !line.options->help && !line.options->once);

        // No arguments at all is a good line: English and 1000 ms hold.
        const AgentCommandLine plain = ParseAgentOptions({});
        QCOMPARE(plain.options->language, Language::English);
        QCOMPARE(plain.options->intervalMs, 1000);
        QVERIFY(ParseAgentOptions({"--check"}).options->check);
        QVERIFY(ParseAgentOptions({"--help"}).options->help);
        QVERIFY(ParseAgentOptions({"--once", "--json"}).options->json);
    }

    void BadLinesAreNamed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown") << QStringList{"--daemon"} << AgentTexts::UnknownOption("--daemon");
        QTest::newRow("bare word") << QStringList{"COM1"} << AgentTexts::UnknownOption("COM1");
        QTest::newRow("folder without value") << QStringList{"--folder"} << AgentTexts::ValueMissing("--folder");
        // An empty value after "=" counts as a missing one, and the message names the option
        // without the "=".
        QTest::newRow("empty folder") << QStringList{"--folder="} << AgentTexts::ValueMissing("--folder");
        QTest::newRow("folder twice") << QStringList{"--folder", "a", "--folder", "b"} << AgentTexts::GivenTwice("--folder");
        QTest::newRow("interval not a number") << QStringList{"--interval", "fast"} << AgentTexts::BadInterval("fast");
        QTest::newRow("interval below 0") << QStringList{"--interval", "-1"} << AgentTexts::BadInterval("-1");
        QTest::newRow("interval too long") << QStringList{"--interval", "3600001"} << AgentTexts::BadInterval("3600001");
        QTest::newRow("lang fr") << QStringList{"--lang", "fr"} << AgentTexts::BadLang("fr");
        QTest::newRow("json alone") << QStringList{"--json"} << AgentTexts::JsonWithoutOnce();
    }

    void BadLinesAreNamed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const AgentCommandLine line = ParseAgentOptions(arguments);
        QVERIFY(!line.options);
        QCOMPARE(line.error, error);
    }

    void LanguageIsKnownBeforeTheRest()
    {
        // --daemon makes ParseAgentOptions refuse the line, yet the language behind it is still
        // found, so it is known even when the rest fails.
        QCOMPARE(AgentLanguageAsked({"--daemon", "--lang", "zh"}), std::optional<Language>(Language::Chinese));
        QCOMPARE(AgentLanguageAsked({"--lang=en"}), std::optional<Language>(Language::English));
        // A bad or missing value gives nullopt here, not English by default.
        QCOMPARE(AgentLanguageAsked({"--lang", "fr"}), std::nullopt);
        QCOMPARE(AgentLanguageAsked({"--lang"}), std::nullopt);
    }

    void LogLinesKeepOneLineAndTheirKeys_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("bare") << 3 << QString() << "<3>event=port_gone port=COM4 device=/dev/ttyUSB0";
        QTest::newRow("words") << 4 << "no reply" << "<4>event=port_gone port=COM4 device=/dev/ttyUSB0 text=\"no reply\"";
        // The line end becomes the two characters \n and the quotes and the backslash get a
        // backslash before them, so the record stays on one line.
        QTest::newRow("line end and quote") << 6 << "a\n\"b\"\\" << "<6>event=port_gone port=COM4 device=/dev/ttyUSB0 text=\"a\\n\\\"b\\\"\\\\\"";
        QTest::newRow("Chinese") << 6 << "设备不存在" << "<6>event=port_gone port=COM4 device=/dev/ttyUSB0 text=设备不存在";
    }

    void LogLinesKeepOneLineAndTheirKeys()
    {
        QFETCH(int, priority);
        QFETCH(QString, text);
        QFETCH(QString, line);
        const LogFields fields = {{"port", "COM4"}, {"device", "/dev/ttyUSB0"}};
        QCOMPARE(LogLine(LogPriority(priority), "port_gone", fields, text), line);
    }

    void FieldWithSpaceOrEqualsIsQuoted()
    {
        QCOMPARE(LogLine(LogPriority::Info, "x", {{"file", "/a b/c=d"}}), QStringLiteral("<6>event=x file=\"/a b/c=d\""));
        // An empty field keeps its key with "", whereas an empty text drops text= altogether, as
        // the row "bare" shows.
        QCOMPARE(LogLine(LogPriority::Info, "x", {{"file", ""}}), QStringLiteral("<6>event=x file=\"\""));
    }
};

QTEST_GUILESS_MAIN(TestAgentOptions)
#include "test_agent_options.moc"
