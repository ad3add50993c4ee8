/*
 * Runs the built agent as a child process and judges it from outside by its exit code, its output
 * and, in the last test, the messages it sends to a notify socket. Most tests prepare a temporary
 * settings folder, run the agent to its end through RunAgent and compare the lines it wrote to
 * standard error. The expected texts come from the same text tables, looked up in this process, so
 * the language installed here must match the one the agent was asked for. The last test drives its
 * own QProcess, because it has to watch the agent while it runs.
 */
#include "NotifyListener.h"
#include "SimProcess.h"
#include "TestFiles.h"

#include "agent/AgentLog.h"
#include "appfolder/Language.h"
#include "texts/AgentTexts.h"
#include "texts/TelemetryTexts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Milliseconds. It is an upper limit and not a delay: each wait ends as soon as its condition
// holds.
constexpr int Long = 30000;

struct Run {
    // Stays -1 when the agent did not start, did not finish in time or crashed, so it can't pass
    // for the 0 or 1 the tests expect.
    int exitCode = -1;
    QByteArray out;
    QStringList lines; // standard error
};

// Blocks until the agent ends. After a timeout the output fields stay empty, and the QProcess
// destructor kills the child.
Run RunAgent(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess agent;
    agent.setProcessEnvironment(environment);
    EndWithThisProcess(agent);
    agent.start(QStringLiteral(VX_AGENT_PATH), arguments);
    Run run;
    if (!agent.waitForFinished(Long))
        return run;
    run.exitCode = agent.exitStatus() == QProcess::NormalExit ? agent.exitCode() : -1;
    run.out = agent.readAllStandardOutput();
    // Dropping empty parts removes the one after the final newline: "a\nb\n" gives 2 entries, so
    // tests can compare the size with the number of messages.
    run.lines = QString::fromUtf8(agent.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

// A folder whose COM1 is the instrument, with the given mqtt.ini ("-": none).
void Prepare(const QString& folder, const SimProcess& sim, const QByteArray& mqttIni)
{
    WritePortsSet(folder, 1, sim.DevicePath());
    // "-" writes no file at all, whereas an empty array would write an empty one.
    if (mqttIni != "-")
        QVERIFY(WriteFile(QDir(folder).filePath("mqtt.ini"), mqttIni));
}

QString BadLine(int line, const QString& what)
{
    // The reason goes in last, so a percent sign in it, from a path for instance, is not taken for
    // a place marker.
    return TelemetryTexts::BadLine().arg(line).arg(what);
}

} // namespace

class TestE2eAgentOps : public QObject {
    Q_OBJECT

private slots:
    // The agent speaks English unless told otherwise: so do the texts compared
    // here, the tables' too; a test that changes the language changes it back.
    void initTestCase() { QVERIFY(InstallLanguage(Language::English)); }
    // Qt Test calls this after each data row, also after a failed one, so a test that stops
    // halfway in Chinese does not spoil the next.
    void cleanup() { QVERIFY(InstallLanguage(Language::English)); }

    void HelpExitsWithZero_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Language>("language");
        QTest::newRow("English") << QStringList{"--help"} << Language::English;
        QTest::newRow("Chinese") << QStringList{"--lang", "zh", "--help"} << Language::Chinese;
    }

    void HelpExitsWithZero()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Language, language);
        const Run run = RunAgent(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.lines.isEmpty());
        // Changes the tables of this process only; the agent has already ended. It must come
        // before Usage() is called for the comparison.
        QVERIFY(InstallLanguage(language));
        QCOMPARE(QString::fromUtf8(run.out).trimmed(), AgentTexts::Usage());
        // The comparison above would still hold if the option vanished from the usage text itself;
        // this would not.
        QVERIFY(run.out.contains("--check"));
    }

    void BadOptionIsSaidInTheLanguageAsked()
    {
        const Run english = RunAgent({"--daemon"});
        QCOMPARE(english.exitCode, 1);
        // Spelled out instead of built with LogLine, so that wording, quoting and the <3> prefix
        // of an error are pinned here.
        QCOMPARE(english.lines, QStringList{"<3>event=bad_option text=\"unknown option --daemon (--help lists every option)\""});
        const Run chinese = RunAgent({"--lang", "zh", "--daemon"});
        QCOMPARE(chinese.exitCode, 1);
        QVERIFY(InstallLanguage(Language::Chinese));
        QCOMPARE(chinese.lines, QStringList{LogLine(LogPriority::Error, "bad_option", {}, AgentTexts::UnknownOption("--daemon"))});
    }

    // Settings that cannot work end the agent with 1 and one line that names
    // the file, the line and why; nothing runs on publishing nothing.
    void SettingsThatCannotWorkEndWithOne_data()
    {
        QTest::addColumn<QByteArray>("mqttIni");
        // Name of a folder the agent needs, to be occupied by a plain file; empty for none.
        QTest::addColumn<QString>("fileInstead");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("line");
        QTest::newRow("http url") << QByteArray("url=http://broker:1883\n") << QString() << QStringList()
                                  << "file=mqtt.ini text=\"" + BadLine(1, TelemetryTexts::BadUrl()) + "\"";
        QTest::newRow("second broker bad") << QByteArray("bench=B1\nurl=mqtt://a:1883,b:1883\n") << QString() << QStringList()
                                           << "file=mqtt.ini text=\"" + BadLine(2, TelemetryTexts::BadUrl()) + "\"";
        QTest::newRow("password file unreadable")
            << QByteArray("url=mqtt://a:1883\npassword_file=/nonexistent/pw\n") << QString() << QStringList()
            << "file=mqtt.ini text=\"" + BadLine(2, TelemetryTexts::FileUnreadable().arg("/nonexistent/pw")) + "\"";
        // The byte E4 opens a three-byte UTF-8 sequence, and a newline can't continue it.
        QTest::newRow("not UTF-8") << QByteArray("url=mqtt://a:1883\nbench=B\xe4\n") << QString() << QStringList()
                                   << "file=mqtt.ini text=\"" + BadLine(2, TelemetryTexts::NotUtf8()) + "\"";
        QTest::newRow("no mqtt.ini") << QByteArray("-") << QString() << QStringList() << "file=mqtt.ini text=";
        QTest::newRow("outbox folder unusable") << QByteArray("url=mqtt://a:1883\n") << QString("outbox") << QStringList()
                                                << "folder_unusable folder=";
        // With --record the agent can do without mqtt.ini, so the folder is what it complains of
        // and not the absent file as in the "no mqtt.ini" row.
        QTest::newRow("records folder unusable") << QByteArray("-") << QString("records") << QStringList{"--record"}
                                                 << "folder_unusable folder=";
    }

    void SettingsThatCannotWorkEndWithOne()
    {
        QFETCH(QByteArray, mqttIni);
        QFETCH(QString, fileInstead);
        QFETCH(QStringList, extra);
        QFETCH(QString, line);
        SimProcess sim;
        // A live instrument keeps the port from adding a line of its own to the single one
        // expected.
        QVERIFY(sim.Start({"--no-wire-delay"}));
        QTemporaryDir folder;
        Prepare(folder.path(), sim, mqttIni);
        // A file of that name keeps the folder from being created even for root, whom permission
        // bits would not stop.
        if (!fileInstead.isEmpty())
            QVERIFY(WriteFile(QDir(folder.path()).filePath(fileInstead), "x"));
        const Run run = RunAgent(QStringList{"--folder", folder.path()} + extra);
        QCOMPARE(run.exitCode, 1);
        // Must precede first(), which needs a list that is not empty.
        QCOMPARE(run.lines.size(), 1);
        QVERIFY2(run.lines.first().startsWith("<3>event="), qPrintable(run.lines.first()));
        QVERIFY2(run.lines.first().contains(line), qPrintable(run.lines.first()));
    }

    // --check reads everything, says each problem and ends; it opens no port.
    void CheckReportsAndEnds()
    {
        SimProcess sim;
        QVERIFY(sim.Start({"--no-wire-delay"}));
        QTemporaryDir folder;
        Prepare(folder.path(), sim, "url=mqtt://127.0.0.1:1883,mqtt://127.0.0.1:1884\nqos=2\n");
        const Run good = RunAgent({"--folder", folder.path(), "--check"});
        QCOMPARE(good.exitCode, 0);
        // The bad qos is a warning (<4>) and leaves the exit code at 0. No broker was started by
        // this test, so the check passes without reaching one.
        QCOMPARE(good.lines.size(), 2);
        QVERIFY(good.lines[0].startsWith("<4>event=settings_bad file=mqtt.ini"));
        QVERIFY(good.lines[1].startsWith("<6>event=check_passed folder="));

        Prepare(folder.path(), sim, "url=mqtt://127.0.0.1:1883\npassword_file=gone\nbench=\xff\n");
        // After Prepare, which has just pointed COM1 at the instrument.
        WritePortsSet(folder.path(), 1, folder.filePath("ttyUSB7"));
        const Run bad = RunAgent({"--folder", folder.path(), "--check"});
        QCOMPARE(bad.exitCode, 1);
        // Three problems and the closing line: the check goes on after the first one, port before
        // mqtt.ini and that in line order. errors=3 leaves the closing line out.
        QCOMPARE(bad.lines.size(), 4);
        QCOMPARE(bad.lines[0], LogLine(LogPriority::Error, "port_gone", {{"port", "COM1"}, {"device", folder.filePath("ttyUSB7")}},
                                       AgentTexts::PortMissing(folder.filePath("ttyUSB7"))));
        // The relative password_file is looked up in the settings folder.
        QVERIFY(bad.lines[1].contains(BadLine(2, TelemetryTexts::FileUnreadable().arg(folder.filePath("gone")))));
        QVERIFY(bad.lines[2].contains(BadLine(3, TelemetryTexts::NotUtf8())));
        QVERIFY(bad.lines[3].startsWith("<3>event=check_failed folder="));
        QVERIFY(bad.lines[3].contains("errors=3"));
        // Covers both runs. In the first, COM1 was the live instrument, so a request sent to it
        // would show here.
        QVERIFY(sim.Events().isEmpty());
    }

    // A device that is not there is said as the agent's own line: no window's
    // warning, no status bar.
    void MissingDeviceIsAKeyedLine()
    {
        QTemporaryDir folder;
        // Nothing creates this path in the new folder, so the device is sure to be absent.
        WritePortsSet(folder.path(), 1, folder.filePath("ttyUSB4"));
        const Run run = RunAgent({"--folder", folder.path(), "--record"});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.lines, QStringList{LogLine(LogPriority::Error, "port_gone",
                                                {{"port", "COM1"}, {"device", folder.filePath("ttyUSB4")}},
                                                AgentTexts::PortMissing(folder.filePath("ttyUSB4")))});
    }

    // READY once the port is open and the first poll went out, WATCHDOG from
    // the polls, STATUS with the last verdict as it changes, STOPPING at the
    // end: heard on a real notify socket.
    void ServiceManagerHearsThePolls()
    {
        SimProcess sim;
        QVERIFY(sim.Start({"--no-wire-delay"}));
        QTemporaryDir folder;
        Prepare(folder.path(), sim, "-");
        // Bound before the agent starts, or its first messages would find no socket.
        NotifyListener listener(folder.filePath("notify"));
        QVERIFY(listener.Bound());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("NOTIFY_SOCKET", folder.filePath("notify"));
        // Microseconds: 400 ms, against a poll every 100 ms.
        environment.insert("WATCHDOG_USEC", "400000");
        QProcess agent;
        agent.setProcessEnvironment(environment);
        agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndWithThisProcess(agent);
        agent.start(QStringLiteral(VX_AGENT_PATH), {"--folder", folder.path(), "--interval", "100", "--record"});
        QVERIFY(agent.waitForStarted(Long));

        const QByteArray ok = "STATUS=" + AgentTexts::LastPoll("2", "ok").toUtf8();
        QTRY_VERIFY_WITH_TIMEOUT(listener.Count("READY=1") == 1, Long);
        // The first verdict is told directly before READY, with nothing in between.
        QCOMPARE(listener.Messages().indexOf(ok), listener.Messages().indexOf("READY=1") - 1);
        QTRY_VERIFY_WITH_TIMEOUT(listener.Count("WATCHDOG=1") >= 3, Long);
        sim.SetFaults("silent");
        const QByteArray silent = "STATUS=" + AgentTexts::LastPoll("2", "no_reply").toUtf8();
        QTRY_VERIFY_WITH_TIMEOUT(listener.Count(silent) == 1, Long);
        // Polls that get no reply still come round: the loop is alive.
        const qsizetype alive = listener.Count("WATCHDOG=1");
        // Counted from after the no_reply status, so the two further ones come while the
        // instrument is silent.
        QTRY_VERIFY_WITH_TIMEOUT(listener.Count("WATCHDOG=1") >= alive + 2, Long);
        // SIGTERM on Unix, as a service manager stops a service; the agent has to handle it to
        // exit with 0.
        agent.terminate();
        QVERIFY(agent.waitForFinished(Long));
        QCOMPARE(agent.exitCode(), 0);
        QCOMPARE(listener.Messages().last(), QByteArray("STOPPING=1"));
        QCOMPARE(listener.Count("READY=1"), 1);
        // Still one after many good polls: the status is sent when the verdict changes, not with
        // each poll.
        QCOMPARE(listener.Count(ok), 1);
    }
};

// A core application needs no display but has the event loop that the QTRY waits run. The moc
// include follows because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestE2eAgentOps)
#include "test_e2e_agent_ops.moc"
