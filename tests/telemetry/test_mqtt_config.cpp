/*
 * Feeds small configuration texts to ParseMqttConfig and checks the three parts of its result: the
 * optional config, the problems to show, and the stoppers among them that a service cannot run
 * with. One temporary folder, filled in initTestCase, holds the files that relative names in the
 * texts point to. Most tests come in pairs: a _data slot lists rows and the slot of the same name
 * runs once per row. The third argument of the parser is the fallback bench name, from which the
 * default topic prefix is built. The last test goes through LoadMqttConfig with an empty folder
 * instead.
 */
#include "texts/FilesTexts.h"
#include "telemetry/MqttConfig.h"
#include "texts/SparkplugTexts.h"
#include "texts/TelemetryTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The folder is shared by the whole run and is only read after initTestCase, so the tests do not
// depend on their order.
class TestMqttConfig : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // QVERIFY returns from this helper only, not from its caller: a failed write is recorded, yet
    // initTestCase goes on to the next file.
    void Write(const QString& name, const QByteArray& text)
    {
        QFile file(QDir(folder_.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        // A secret's file as its owner keeps it.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        // The line end belongs to the test: the password is expected back as "s3cret", without it.
        Write(QStringLiteral("password"), "s3cret\n");
        Write(QStringLiteral("empty"), "");
        Write(QStringLiteral("readable"), "s3cret\n");
        // Write has just made the file owner-only, so the read right for others has to be given
        // afterwards. The content equals that of "password", which leaves the mode as the only
        // reason to refuse it.
        QVERIFY(QFile::setPermissions(QDir(folder_.path()).filePath("readable"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        // Just a header line, no complete certificate. The good file below expects no problem from
        // it, so a parser that starts checking the content needs a real certificate here.
        Write(QStringLiteral("ca.pem"), "-----BEGIN CERTIFICATE-----\n");
    }

    // Mixes the accepted spellings in one text: a comment line, blanks around the equals sign, and
    // one line ending in CR LF.
    void GoodFileGivesEveryKey()
    {
        const MqttConfigResult r = ParseMqttConfig("# the plant's broker\n"
                                                   "url = mqtts://broker.plant:8883\n"
                                                   "bench=B7\n"
                                                   "prefix=plant/hall2/b7\n"
                                                   "qos=0\r\n"
                                                   "format=influx\n"
                                                   "username=bench7\n"
                                                   "password_file=password\n"
                                                   "ca_file=ca.pem\n",
                                                   folder_.path(), QStringLiteral("host"));
        // The list is printed on failure, as a bare false would not tell which key was refused.
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join('\n')));
        // Has to stand before the checks below: they dereference the optional, and a failing
        // QVERIFY leaves the test here.
        QVERIFY(r.config);
        QVERIFY(r.config->tls);
        QCOMPARE(r.config->host, QStringLiteral("broker.plant"));
        QCOMPARE(r.config->port, 8883);
        QCOMPARE(r.config->bench, QStringLiteral("B7"));
        QCOMPARE(r.config->prefix, QStringLiteral("plant/hall2/b7"));
        // This is the line with the CR, so the carriage return must be gone before the number is
        // read. Zero also differs from the default of 1, so an ignored line would show.
        QCOMPARE(r.config->qos, 0);
        QCOMPARE(r.config->format, PayloadFormat::Influx);
        QCOMPARE(r.config->username, QStringLiteral("bench7"));
        QCOMPARE(r.config->password, QByteArray("s3cret"));
        // The text says only "ca.pem"; a relative name is resolved against the folder handed to
        // the parser.
        QCOMPARE(r.config->caFile, QDir(folder_.path()).filePath(QStringLiteral("ca.pem")));
        QCOMPARE(r.config->Url(), QStringLiteral("mqtts://broker.plant:8883"));
    }

    // With a url alone, the bench is the fallback name and the prefix follows from it: "pc12"
    // gives "vx2810/pc12".
    void DefaultsFollowTheBench()
    {
        const MqttConfigResult r = ParseMqttConfig("url=mqtt://127.0.0.1:1883\n", folder_.path(), QStringLiteral("pc12"));
        QVERIFY(r.problems.isEmpty());
        QCOMPARE(r.config->bench, QStringLiteral("pc12"));
        QCOMPARE(r.config->prefix, QStringLiteral("vx2810/pc12"));
        QCOMPARE(r.config->qos, 1);
        QCOMPARE(r.config->format, PayloadFormat::Json);
        QVERIFY(!r.config->tls);
    }

    void SyncPolicy_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("everyMs");
        // The expected interval is taken from a default OutboxSync, so a changed default does not
        // break this row.
        QTest::newRow("not given: the group commit") << QByteArray() << int(OutboxSync::Kind::Group) << OutboxSync{}.everyMs;
        QTest::newRow("every") << QByteArray("sync=every\n") << int(OutboxSync::Kind::Every) << 0;
        QTest::newRow("never") << QByteArray("sync=never\n") << int(OutboxSync::Kind::Never) << 0;
        // 1 and 60000 are the two ends of the accepted range; their neighbours 0 and 60001 are
        // refused in the table of bad lines.
        QTest::newRow("1 ms") << QByteArray("sync=1\n") << int(OutboxSync::Kind::Group) << 1;
        QTest::newRow("a minute") << QByteArray("sync=60000\n") << int(OutboxSync::Kind::Group) << 60000;
    }
    void SyncPolicy()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, kind);
        QFETCH(int, everyMs);
        const MqttConfigResult r = ParseMqttConfig("url=mqtt://127.0.0.1:1883\n" + line, folder_.path(), QStringLiteral("pc"));
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join('\n')));
        // Kind and interval are compared together, so "every" and "never" must also leave the
        // interval at 0. The extra parentheses keep the macro from splitting its arguments at the
        // comma inside the braces.
        QCOMPARE(r.config->sync, (OutboxSync{OutboxSync::Kind(kind), everyMs}));
    }

    void BadLineIsNamedOnceAndTheRestHolds_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("problem");
        // One character over the limit. The line has no equals sign either, so the row also fixes
        // that the length is what gets reported.
        const QString longLine = QString(MaxConfigLine + 1, QLatin1Char('x'));
        QTest::newRow("no equals") << QByteArray("bench B1") << TelemetryTexts::NoEquals();
        QTest::newRow("unknown key") << QByteArray("host=x") << TelemetryTexts::UnknownKey().arg("host");
        // A password written straight into the file is treated as an unknown key, and the expected
        // message carries the key without its value. It has to come through password_file.
        QTest::newRow("password in the file") << QByteArray("password=s3cret") << TelemetryTexts::UnknownKey().arg("password");
        QTest::newRow("empty value") << QByteArray("qos=") << TelemetryTexts::EmptyValue().arg("qos");
        QTest::newRow("duplicate") << QByteArray("username=v") << TelemetryTexts::DuplicateKey().arg("username").arg(2);
        QTest::newRow("huge line") << longLine.toLatin1() << TelemetryTexts::LineTooLong().arg(MaxConfigLine);
        QTest::newRow("qos 2") << QByteArray("qos=2") << TelemetryTexts::BadQos();
        QTest::newRow("format csv") << QByteArray("format=csv") << TelemetryTexts::BadFormat();
        const QString badSync = TelemetryTexts::BadSync().arg(OutboxSync{}.everyMs);
        QTest::newRow("sync always") << QByteArray("sync=always") << badSync;
        QTest::newRow("sync 0 ms") << QByteArray("sync=0") << badSync;
        QTest::newRow("sync past a minute") << QByteArray("sync=60001") << badSync;
        QTest::newRow("sync negative") << QByteArray("sync=-5") << badSync;
        QTest::newRow("sync with a sign") << QByteArray("sync=+200") << badSync;
        QTest::newRow("sync with a unit") << QByteArray("sync=200ms") << badSync;
        // Digits outside ASCII are refused even though they are digits to Unicode.
        QTest::newRow("sync in full-width digits") << QString::fromUtf8("sync=２００").toUtf8() << badSync;
        // Twenty digits, too many even for 64 bits: the overflow must end as a bad value and not
        // wrap into the range.
        QTest::newRow("sync beyond an int") << QByteArray("sync=99999999999999999999") << badSync;
        // A slash separates topic levels and + and # are wildcards in MQTT, so a bench or prefix
        // containing the wrong one would change the topic's structure or make it invalid for
        // publishing.
        QTest::newRow("bench with slash") << QByteArray("bench=a/b") << TelemetryTexts::BadBench();
        QTest::newRow("bench with wildcard") << QByteArray("bench=a+") << TelemetryTexts::BadBench();
        QTest::newRow("prefix with slash at end") << QByteArray("prefix=plant/") << TelemetryTexts::BadPrefix();
        QTest::newRow("prefix with hash") << QByteArray("prefix=plant/#") << TelemetryTexts::BadPrefix();
        // The message gives the resolved path, though the line itself says just "missing".
        const QString missing = QDir(folder_.path()).filePath(QStringLiteral("missing"));
        QTest::newRow("missing password file") << QByteArray("password_file=missing") << TelemetryTexts::FileUnreadable().arg(missing);
        QTest::newRow("empty password file") << QByteArray("password_file=empty")
                                             << TelemetryTexts::PasswordEmpty().arg(QDir(folder_.path()).filePath("empty"));
        const QString readable = QDir(folder_.path()).filePath("readable");
        // The second argument is the command that cures it, with the path in quotes so that it can
        // be pasted as it stands.
        QTest::newRow("password file others may read")
            << QByteArray("password_file=readable") << FilesTexts::OpenToOthers().arg(readable, "chmod 600 '" + readable + "'");
        QTest::newRow("missing certificate") << QByteArray("cert_file=missing") << TelemetryTexts::FileUnreadable().arg(missing);
        // Nothing here sets the format, so it is the default Json, and group and primary_host are
        // refused outside Sparkplug.
        QTest::newRow("group without sparkplug") << QByteArray("group=Plant1")
                                                 << SparkplugTexts::SparkplugOnly().arg("group");
        QTest::newRow("primary host without sparkplug") << QByteArray("primary_host=scada")
                                                        << SparkplugTexts::SparkplugOnly().arg("primary_host");
        QTest::newRow("url again, bad") << QByteArray("url=http://x:1") << TelemetryTexts::DuplicateKey().arg("url").arg(1);
    }

    void BadLineIsNamedOnceAndTheRestHolds()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, problem);
        // The bad line stands third, between good ones. The ca_file after it proves that parsing
        // went on, the username before it that nothing was thrown away.
        const QByteArray text = "url=mqtt://127.0.0.1:1883\nusername=u\n" + line + "\nca_file=ca.pem\n";
        const MqttConfigResult r = ParseMqttConfig(text, folder_.path(), QStringLiteral("host"));
        // Comparing the whole list also catches a second message about the same line.
        QCOMPARE(r.problems, QStringList{TelemetryTexts::BadLine().arg(3).arg(problem)});
        QVERIFY(r.config);
        QCOMPARE(r.config->username, QStringLiteral("u"));
        QCOMPARE(r.config->caFile, QDir(folder_.path()).filePath(QStringLiteral("ca.pem")));
        // Neither "qos=2" nor "qos=" may leave a trace: the default stays.
        QCOMPARE(r.config->qos, 1);
    }

    void BadUrlLeavesPublishingOff_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("problems");
        const QString badUrl = TelemetryTexts::BadLine().arg(1).arg(TelemetryTexts::BadUrl());
        // The port is required and lies in 1 to 65535, hence the rows with none, with 0 and with
        // 65536. A path, a user name, a blank or an empty host is refused too.
        for (const char* url : {"http://x:1883", "mqtt://x", "mqtt://x:0", "mqtt://x:65536", "mqtt://:1883",
                                "mqtt://x:1883/path", "mqtt://user@x:1883", "mqtt://x y:1883"})
            QTest::newRow(url) << (QByteArray("url=") + url + "\nbench=B1\n") << QStringList{badUrl};
        QTest::newRow("no url") << QByteArray("bench=B1\n") << QStringList{TelemetryTexts::NoUrl()};
        // An empty url gives one message, not a second one saying that there is no url. An empty
        // group further down does give both.
        QTest::newRow("empty url") << QByteArray("url=\n")
                                   << QStringList{TelemetryTexts::BadLine().arg(1).arg(TelemetryTexts::EmptyValue().arg("url"))};
        // The length of 16 is passed because the text contains a NUL, at which a plain C string
        // would end. The complaint is about the whole text, so it carries no line number.
        QTest::newRow("not text") << QByteArray("url=mqtt://x:1\0\n", 16) << QStringList{TelemetryTexts::NotText()};
    }

    void BadUrlLeavesPublishingOff()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, problems);
        const MqttConfigResult r = ParseMqttConfig(text, folder_.path(), QStringLiteral("host"));
        QCOMPARE(r.problems, problems);
        QVERIFY(!r.config);
    }

    // The secret's text is also used as a bad qos value: a message quoting the refused value would
    // give it away.
    void PasswordIsInNoMessage()
    {
        const MqttConfigResult r = ParseMqttConfig("url=mqtt://x:1\npassword_file=password\nqos=s3cret\n",
                                                   folder_.path(), QStringLiteral("host"));
        QCOMPARE(r.config->password, QByteArray("s3cret"));
        QCOMPARE(r.problems, QStringList{TelemetryTexts::BadLine().arg(3).arg(TelemetryTexts::BadQos())});
        QVERIFY(!r.problems.join(QString()).contains(QStringLiteral("s3cret")));
    }

    void Sparkplug_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("problems");
        // Tells whether a config is expected at all; the group and host columns are looked at only
        // then.
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("primaryHost");
        const auto bad = [](int line, const QString& what) { return TelemetryTexts::BadLine().arg(line).arg(what); };
        QTest::newRow("group") << QByteArray("group=Plant1") << QStringList{} << true << "Plant1" << "";
        QTest::newRow("primary host") << QByteArray("group=Plant1\nprimary_host=scada-1") << QStringList{} << true
                                      << "Plant1" << "scada-1";
        QTest::newRow("no group") << QByteArray() << QStringList{SparkplugTexts::NoGroup()} << false << "" << "";
        QTest::newRow("empty group") << QByteArray("group=")
                                     << QStringList{bad(3, TelemetryTexts::EmptyValue().arg("group")),
                                                    SparkplugTexts::NoGroup()}
                                     << false << "" << "";
        for (const char* name : {"a/b", "a+", "#", "a b"}) {
            QTest::addRow("group %s", name) << (QByteArray("group=") + name)
                                            << QStringList{bad(3, SparkplugTexts::BadGroup()), SparkplugTexts::NoGroup()}
                                            << false << "" << "";
            QTest::addRow("primary host %s", name)
                << (QByteArray("group=G\nprimary_host=") + name) << QStringList{bad(4, SparkplugTexts::BadPrimaryHost())}
                << true << "G" << "";
        }
    }
    void Sparkplug()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, problems);
        QFETCH(bool, on);
        QFETCH(QString, group);
        QFETCH(QString, primaryHost);
        const QByteArray text = "url=mqtt://127.0.0.1:1883\nformat=sparkplug\n" + lines + "\n";
        const MqttConfigResult r = ParseMqttConfig(text, folder_.path(), QStringLiteral("host"));
        QCOMPARE(r.problems, problems);
        QCOMPARE(r.config.has_value(), on);
        // Without a group the settings cannot work as written: a service stops on it.
        QCOMPARE(r.stoppers.contains(SparkplugTexts::NoGroup()), !on);
        if (on) {
            QCOMPARE(r.config->format, PayloadFormat::Sparkplug);
            QCOMPARE(r.config->group, group);
            QCOMPARE(r.config->primaryHost, primaryHost);
        }
    }

    // The list is split at commas, blanks around an entry are dropped, and an IPv6 address keeps
    // its brackets. Url gives the first broker, Urls the list joined again without blanks.
    void SeveralBrokersInTheirOrder()
    {
        const MqttConfigResult r =
            ParseMqttConfig("url=mqtts://a.plant:8883, mqtts://b.plant:8883,mqtt://[::1]:1883\n", folder_.path(), "host");
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join('\n')));
        QCOMPARE(r.config->Url(), QStringLiteral("mqtts://a.plant:8883"));
        QCOMPARE(r.config->Urls(), QStringLiteral("mqtts://a.plant:8883,mqtts://b.plant:8883,mqtt://[::1]:1883"));
        const QList<MqttBroker> brokers = r.config->Brokers();
        // Guards the indexing that follows. TLS belongs to the single broker, not to the list: the
        // second has it, the third does not.
        QCOMPARE(brokers.size(), 3);
        QVERIFY(brokers[1].tls);
        QCOMPARE(brokers[1].host, QStringLiteral("b.plant"));
        QVERIFY(!brokers[2].tls);
        QCOMPARE(brokers[2].port, 1883);
    }

    // One wrong entry spoils the list; the good brokers beside it are not used. A repeated broker
    // counts as wrong, and a semicolon is no separator.
    void BadBrokerListLeavesPublishingOff_data()
    {
        QTest::addColumn<QByteArray>("urls");
        QTest::newRow("trailing comma") << QByteArray("mqtt://a:1,");
        QTest::newRow("leading comma") << QByteArray(",mqtt://a:1");
        QTest::newRow("two commas") << QByteArray("mqtt://a:1,,mqtt://b:1");
        QTest::newRow("second bad") << QByteArray("mqtt://a:1,http://b:1");
        QTest::newRow("same twice") << QByteArray("mqtt://a:1,mqtt://a:1");
        QTest::newRow("semicolon") << QByteArray("mqtt://a:1;mqtt://b:1");
    }

    void BadBrokerListLeavesPublishingOff()
    {
        QFETCH(QByteArray, urls);
        const MqttConfigResult r = ParseMqttConfig("url=" + urls + "\n", folder_.path(), "host");
        QVERIFY(!r.config);
        const QString problem = TelemetryTexts::BadLine().arg(1).arg(TelemetryTexts::BadUrl());
        QCOMPARE(r.problems, QStringList{problem});
        QCOMPARE(r.stoppers, QStringList{problem});
    }

    // A byte that is not UTF-8 is named with its line and the line is not
    // used, wherever it stands: a topic never gets U+FFFD.
    void NotUtf8IsNamedWithItsLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        // 0xE4 is a letter in Latin-1, but in UTF-8 it opens a three-byte sequence, which the "n"
        // after it breaks.
        QTest::newRow("bench in Latin-1") << QByteArray("bench=B\xe4nk");
        QTest::newRow("prefix cut mid-character") << QByteArray("prefix=plant/\xe5\x8e");
        QTest::newRow("comment") << QByteArray("# \xff");
        // C0 AF is a two-byte spelling of the slash, 0x2F, which UTF-8 forbids. The literal is
        // split because the "b" would otherwise be read as part of the hex escape.
        QTest::newRow("overlong slash") << QByteArray("prefix=a\xc0\xaf" "b");
    }

    void NotUtf8IsNamedWithItsLine()
    {
        QFETCH(QByteArray, line);
        const MqttConfigResult r = ParseMqttConfig("url=mqtt://x:1\n" + line + "\n", folder_.path(), "host");
        const QString problem = TelemetryTexts::BadLine().arg(2).arg(TelemetryTexts::NotUtf8());
        QCOMPARE(r.problems, QStringList{problem});
        QCOMPARE(r.stoppers, QStringList{problem});
        // Still the default from the fallback name, so neither the bad prefix nor the bad bench
        // was taken over in part.
        QCOMPARE(r.config->prefix, QStringLiteral("vx2810/host"));
    }

    // A file that is named but cannot be used stops a service; a refused qos or an unknown key is
    // only reported, since the defaults still work.
    void WhatCannotWorkIsAStopper_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("stops");
        QTest::newRow("password file missing") << QByteArray("password_file=nothing") << true;
        QTest::newRow("password file empty") << QByteArray("password_file=empty") << true;
        QTest::newRow("ca file missing") << QByteArray("ca_file=nothing.pem") << true;
        QTest::newRow("qos 2") << QByteArray("qos=2") << false;
        QTest::newRow("unknown key") << QByteArray("host=x") << false;
    }

    void WhatCannotWorkIsAStopper()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, stops);
        const MqttConfigResult r = ParseMqttConfig("url=mqtt://x:1\n" + line + "\n", folder_.path(), "host");
        QCOMPARE(r.problems.size(), 1);
        // A stopper is repeated from the problems word for word, so a caller showing the problems
        // has shown the stoppers too.
        QCOMPARE(r.stoppers, stops ? r.problems : QStringList());
    }

    // Having no configuration is a normal state: publishing stays off and nothing is reported.
    void NoFileLeavesPublishingOffSilently()
    {
        QTemporaryDir empty;
        const MqttConfigResult r = LoadMqttConfig(empty.path());
        QVERIFY(!r.config);
        QVERIFY(r.problems.isEmpty());
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestMqttConfig)
#include "test_mqtt_config.moc"
