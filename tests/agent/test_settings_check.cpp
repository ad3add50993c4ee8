/*
 * Builds a settings folder in a temporary directory, spoils one thing in it and compares the
 * findings of CheckAgentSettings with what is expected. A finding carries a priority, an event,
 * fields and a text; errors and warnings are told apart because HasErrors must be true for the
 * first and false when there are just warnings. SeedSettings has to run before the folder is
 * spoiled, since it writes comm.set and ModSet.set itself. The third argument of
 * CheckAgentSettings decides whether a missing port device is reported.
 */
#include "agent/SettingsCheck.h"

#include "SimProcess.h"
#include "TestFiles.h"

#include "settings/SettingsFiles.h"
#include "texts/AgentTexts.h"
#include "texts/TelemetryTexts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// comm.set and ModSet.set as the folder's first start writes them.
void SeedSettings(const QString& folder)
{
    // Both savers give back something only when they fail, so an empty answer means the file was
    // written.
    QVERIFY(!SaveCommSet(folder, {1, 9600}));
    QVERIFY(!SaveModSet(folder, {0, 2, 16, 0}));
}

// One finding as a row expects it. Priority and event are compared exactly, field is looked for in
// the finished log line, and an empty text leaves the finding's text unchecked.
struct Expected {
    LogPriority priority;
    QString event;
    QString field; // key=value among its fields
    QString text;
};

} // namespace

// Lets test rows carry QList<Expected>. The macro specialises a Qt template, so it stands outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Expected)

class TestSettingsCheck : public QObject {
    Q_OBJECT

private slots:
    void WhatCannotWorkIsAnError_data()
    {
        QTest::addColumn<QByteArray>("mqttIni"); // "-": no mqtt.ini
        QTest::addColumn<QString>("fileInstead"); // a file where the agent wants this folder
        QTest::addColumn<bool>("record");
        QTest::addColumn<QList<Expected>>("expected");
        // Builds the message for a bad line: its number in the file, counted from 1, then the
        // reason.
        const auto line = [](int n, const QString& what) { return TelemetryTexts::BadLine().arg(n).arg(what); };
        QTest::newRow("all good") << QByteArray("url=mqtt://127.0.0.1:1883\n") << QString() << true << QList<Expected>{};
        // A missing mqtt.ini is fine as long as the agent records; the next row takes recording
        // away too, and then the same missing file is an error.
        QTest::newRow("recording only") << QByteArray("-") << QString() << true << QList<Expected>{};
        QTest::newRow("nothing to do")
            << QByteArray("-") << QString() << false
            << QList<Expected>{{LogPriority::Error, "settings_bad", "file=mqtt.ini", QString()}};
        QTest::newRow("http url") << QByteArray("url=http://x:80\n") << QString() << false
                                  << QList<Expected>{{LogPriority::Error, "settings_bad", "file=mqtt.ini",
                                                      line(1, TelemetryTexts::BadUrl())}};
        QTest::newRow("no url") << QByteArray("bench=B1\n") << QString() << false
                                << QList<Expected>{{LogPriority::Error, "settings_bad", "file=mqtt.ini", TelemetryTexts::NoUrl()}};
        QTest::newRow("password file missing")
            << QByteArray("url=mqtt://x:1\npassword_file=/nonexistent/pw\n") << QString() << false
            << QList<Expected>{{LogPriority::Error, "settings_bad", "file=mqtt.ini",
                                line(2, TelemetryTexts::FileUnreadable().arg("/nonexistent/pw"))}};
        QTest::newRow("not UTF-8") << QByteArray("url=mqtt://x:1\nbench=B\xff\n") << QString() << false
                                   << QList<Expected>{{LogPriority::Error, "settings_bad", "file=mqtt.ini",
                                                       line(2, TelemetryTexts::NotUtf8())}};
        // A qos of 2 is reported but does not stop the agent: a warning, so HasErrors must stay
        // false.
        QTest::newRow("qos 2 only warns") << QByteArray("url=mqtt://x:1\nqos=2\n") << QString() << false
                                          << QList<Expected>{{LogPriority::Warning, "settings_bad", "file=mqtt.ini",
                                                              line(2, TelemetryTexts::BadQos())}};
        // A plain file called outbox stands where a folder is needed. The text is left empty here,
        // which means it is not compared.
        QTest::newRow("outbox unusable") << QByteArray("url=mqtt://x:1\n") << QString("outbox") << false
                                         << QList<Expected>{{LogPriority::Error, "folder_unusable", QString(), QString()}};
        QTest::newRow("records unusable") << QByteArray("-") << QString("records") << true
                                          << QList<Expected>{{LogPriority::Error, "folder_unusable", QString(), QString()}};
    }

    void WhatCannotWorkIsAnError()
    {
        QFETCH(QByteArray, mqttIni);
        QFETCH(QString, fileInstead);
        QFETCH(bool, record);
        QFETCH(QList<Expected>, expected);
        QTemporaryDir folder;
        // With both files good from the start, whatever is found comes from the row's own mqtt.ini
        // or blocking file.
        SeedSettings(folder.path());
        const QDir dir(folder.path());
        if (mqttIni != "-")
            QVERIFY(WriteFile(dir.filePath("mqtt.ini"), mqttIni));
        if (!fileInstead.isEmpty())
            QVERIFY(WriteFile(dir.filePath(fileInstead), "x"));
        AgentOptions options;
        options.record = record;
        const QList<SettingsFinding> found = CheckAgentSettings(folder.path(), options, false);
        // The sizes must agree before the loop, which uses the same index for both lists.
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            const QString line = LogLine(found[i].priority, found[i].event, found[i].fields, found[i].text);
            QCOMPARE(found[i].priority, expected[i].priority);
            QCOMPARE(found[i].event, expected[i].event);
            // An empty field is contained in any line, so rows without one pass here.
            QVERIFY2(line.contains(expected[i].field), qPrintable(line));
            if (!expected[i].text.isEmpty())
                QCOMPARE(found[i].text, expected[i].text);
        }
        bool anyError = false;
        for (const Expected& e : expected)
            anyError = anyError || e.priority == LogPriority::Error;
        // One error among the expected findings is enough for true; an empty list or warnings
        // alone give false.
        QCOMPARE(HasErrors(found), anyError);
    }

    void BadSettingsFilesAreNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("comm.set") << "comm.set";
        QTest::newRow("ModSet.set") << "ModSet.set";
    }

    void BadSettingsFilesAreNamed()
    {
        QFETCH(QString, file);
        QTemporaryDir folder;
        SeedSettings(folder.path());
        // Overwrites one of the two seeded files. Its text cannot be read as settings, which costs
        // the whole file and is therefore an error, and it must give one finding, not a chain of
        // them.
        QVERIFY(WriteFile(QDir(folder.path()).filePath(file), "not a record\n"));
        AgentOptions options;
        options.record = true;
        const QList<SettingsFinding> found = CheckAgentSettings(folder.path(), options, false);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().priority, LogPriority::Error);
        QCOMPARE(found.first().fields, (LogFields{{"file", file}}));
    }

    // A bad line of stations.set or alarms.set costs that line only: a warning.
    void BadStationOrAlarmLineWarns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("stations.set") << "stations.set";
        QTest::newRow("alarms.set") << "alarms.set";
    }

    void BadStationOrAlarmLineWarns()
    {
        QFETCH(QString, file);
        QTemporaryDir folder;
        SeedSettings(folder.path());
        QVERIFY(WriteFile(QDir(folder.path()).filePath(file), "not,a,line\r\n"));
        AgentOptions options;
        options.record = true;
        const QList<SettingsFinding> found = CheckAgentSettings(folder.path(), options, false);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().priority, LogPriority::Warning);
        QCOMPARE(found.first().fields, (LogFields{{"file", file}}));
        // The agent may start with such a file, unlike with a bad comm.set or ModSet.set.
        QVERIFY(!HasErrors(found));
    }

    void NetworkLineIsCheckedByItsAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("good");
        QTest::newRow("serial server") << "tcp://127.0.0.1:4001" << true;
        // A host name is accepted as well as a numeric address.
        QTest::newRow("gateway") << "mbtcp://gw.plant:502" << true;
        QTest::newRow("no port") << "tcp://127.0.0.1" << false;
        QTest::newRow("unknown scheme") << "udp://127.0.0.1:4001" << false;
    }

    void NetworkLineIsCheckedByItsAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, good);
        QTemporaryDir folder;
        SeedSettings(folder.path());
        // Port number 1 is COM1, as the fields compared below show.
        WritePortsSet(folder.path(), 1, address);
        AgentOptions options;
        options.record = true;
        // No server is started for either good address, so they must pass on their form alone,
        // without being reached.
        const QList<SettingsFinding> found = CheckAgentSettings(folder.path(), options, true);
        QCOMPARE(found.isEmpty(), good);
        if (!good) {
            QCOMPARE(found.first().event, QStringLiteral("port_bad_address"));
            // The device field repeats the address as it was written, so the operator can find it
            // in the file.
            QCOMPARE(found.first().fields, (LogFields{{"port", "COM1"}, {"device", address}}));
        }
    }

    void CheckLooksForThePortsDevice()
    {
        QTemporaryDir folder;
        SeedSettings(folder.path());
        // Nothing creates ttyUSB9 in the new folder, so the device is sure to be missing.
        WritePortsSet(folder.path(), 1, folder.filePath("ttyUSB9"));
        AgentOptions options;
        options.record = true;
        // The same folder is checked twice: without the device check it is good, with it the
        // missing device is the single finding.
        QVERIFY(CheckAgentSettings(folder.path(), options, false).isEmpty());
        const QList<SettingsFinding> found = CheckAgentSettings(folder.path(), options, true);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().event, QStringLiteral("port_gone"));
        QCOMPARE(found.first().fields, (LogFields{{"port", "COM1"}, {"device", folder.filePath("ttyUSB9")}}));
    }
};

QTEST_GUILESS_MAIN(TestSettingsCheck)
#include "test_settings_check.moc"
