/*
 * Runs the built agent as a separate process against a simulated instrument and, where telemetry
 * matters, a real Mosquitto. Each test prepares a settings folder, starts the agent on it and
 * judges it from outside: by exit code, by its output, by the replies the simulator sent and by
 * the messages a subscriber received. The helpers count those replies and pick the readings out of
 * the messages, so that the two can be compared.
 */
#include "Broker.h"
#include "SimProcess.h"

#include "agent/AgentLog.h"
#include "appfolder/Language.h"
#include "texts/AgentTexts.h"
#include "texts/DevicesTexts.h"
#include "texts/TelemetryTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// In milliseconds: the upper limit for one wait, not an expected duration.
constexpr int Long = 30000;

// QVERIFY returns from this helper only: after a failure the test is marked failed, but the
// calling function carries on.
void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A settings folder whose COM1 is the instrument, with mqtt.ini for broker.
void Prepare(const QString& folder, const SimProcess& sim, const Broker* broker)
{
    WritePortsSet(folder, 1, sim.DevicePath());
    if (broker)
        WriteFile(QDir(folder).filePath("mqtt.ini"),
                  QStringLiteral("url=mqtt://127.0.0.1:%1\nbench=B1\n").arg(broker->Port()).toUtf8());
}

// The channels stay separate because the tests check the JSON on standard output and the log on
// standard error each by itself.
void StartAgent(QProcess& agent, const QStringList& arguments)
{
    agent.setProcessChannelMode(QProcess::SeparateChannels);
    EndWithThisProcess(agent);
    agent.start(QStringLiteral(VX_AGENT_PATH), arguments);
    QVERIFY(agent.waitForStarted(10000));
}

struct Reading {
    qint64 seq = 0;
    QDateTime time;
};

// The subscriptions cover other topics too, such as the status, so only topics ending in /reading
// count. The list is in order of arrival and may hold a reading twice, as QoS 1 allows.
QList<Reading> Readings(Subscriber& subscriber)
{
    QList<Reading> readings;
    for (const auto& [topic, payload] : subscriber.Messages()) {
        if (!topic.endsWith(QStringLiteral("/reading")))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(payload).object();
        readings.append({o.value("seq").toInteger(), QDateTime::fromString(o.value("time").toString(), Qt::ISODateWithMs)});
    }
    return readings;
}

// Counts what the simulator sent, which tells how far polling has come even while the broker is
// down.
int Replies(const SimProcess& sim)
{
    int replies = 0;
    for (const SimEvent& e : sim.Events())
        replies += e.kind == SimEvent::Kind::Tx ? 1 : 0;
    return replies;
}

} // namespace

// The tests share no simulator, broker or folder, so each can run alone; only the language is set
// for all of them.
class TestE2eAgent : public QObject {
    Q_OBJECT

private slots:
    // The agent speaks English unless told otherwise: so do the texts compared here.
    void initTestCase() { QVERIFY(InstallLanguage(Language::English)); }

    // A failed poll ends with 2, whereas the set-up errors tested further down end with 1.
    void OnceJsonAndItsExitCode_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("good reply") << QStringList{} << 0 << "ok";
        QTest::newRow("no reply") << QStringList{"--silent"} << 2 << "no_reply";
        QTest::newRow("short reply") << QStringList{"--short", "9"} << 2 << "short";
    }

    void OnceJsonAndItsExitCode()
    {
        QFETCH(QStringList, faults);
        QFETCH(int, exitCode);
        QFETCH(QString, verdict);
        SimProcess sim;
        QString error;
        // The raw values are fixed here because they are compared exactly below: 1234 has to come
        // out as 12.34 and 5 as 0.05, while 65535 stays visible in raw but gives 0 in ch.
        QVERIFY2(sim.Start(QStringList{"--measure", "1234,5,65535,0", "--no-drift"} + faults, &error), qPrintable(error));
        QTemporaryDir folder;
        Prepare(folder.path(), sim, nullptr);
        QProcess agent;
        StartAgent(agent, {"--folder", folder.path(), "--once", "--json"});
        QVERIFY(agent.waitForFinished(Long));
        QCOMPARE(agent.exitCode(), exitCode);
        const QJsonObject reading = QJsonDocument::fromJson(agent.readAllStandardOutput()).object();
        QCOMPARE(reading.value("verdict").toString(), verdict);
        QCOMPARE(reading.value("station").toInt(), 2);
        if (exitCode == 0) {
            QCOMPARE(reading.value("ch").toArray(), (QJsonArray{12.34, 0.05, 0, 0}));
            QCOMPARE(reading.value("raw").toArray(), (QJsonArray{1234, 5, 65535, 0}));
            QVERIFY(reading.contains("response_ms"));
        } else {
            // The expected line is built with the agent's own log function and text, so a change
            // of wording does not break the test. Both faults share the text and differ in the
            // verdict field.
            QCOMPARE(QString::fromUtf8(agent.readAllStandardError()).trimmed(),
                     LogLine(LogPriority::Warning, "poll_failed", {{"station", "2"}, {"verdict", verdict}},
                             AgentTexts::NoReply()));
        }
    }

    void SetUpErrorsEndWithOne_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("folder missing") << QStringList{"--folder", "/nonexistent/vx", "--once", "--json"};
        QTest::newRow("interval not a number") << QStringList{"--interval", "fast"};
        QTest::newRow("interval too short") << QStringList{"--interval", "0"};
        QTest::newRow("unknown option") << QStringList{"--daemon"};
    }

    // No simulator is needed, as each of these runs has to end before any reading. Standard output
    // must stay empty, so that a program reading the JSON never gets an error message in its
    // place.
    void SetUpErrorsEndWithOne()
    {
        QFETCH(QStringList, arguments);
        QProcess agent;
        StartAgent(agent, arguments);
        QVERIFY(agent.waitForFinished(Long));
        QCOMPARE(agent.exitCode(), 1);
        QVERIFY(!agent.readAllStandardError().isEmpty());
        QVERIFY(agent.readAllStandardOutput().isEmpty());
    }

    // Stops the broker, lets the agent poll on, kills it and starts another on the same folder.
    // The readings taken during the outage can only reach the subscriber if the first agent had
    // kept them on disk and the second sends them.
    void KillDuringAnOutageLosesNothing()
    {
        SimProcess sim;
        QVERIFY(sim.Start({"--no-wire-delay"}));
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        Prepare(folder.path(), sim, &broker);

        QProcess agent;
        StartAgent(agent, {"--folder", folder.path(), "--interval", "100"});
        // Readings have to flow end to end first, so that the outage interrupts a working
        // connection.
        QTRY_VERIFY_WITH_TIMEOUT(Readings(subscriber).size() >= 5, Long);
        broker.Stop();
        const int before = Replies(sim);
        // At least 20 more replies make sure that readings pile up while nothing can be delivered.
        QTRY_VERIFY_WITH_TIMEOUT(Replies(sim) >= before + 20, Long);
        // Counted before the kill: a reply sent in between adds a reading at most and cannot make
        // the check below too strict.
        const int replied = Replies(sim);
        // SIGKILL cannot be caught, so the agent gets no chance to save anything on its way out.
        kill(pid_t(agent.processId()), SIGKILL);
        QVERIFY(agent.waitForFinished(Long));
        // Taken after the first agent has ended and before the second starts, so this moment
        // separates the readings of the two.
        const QDateTime killed = QDateTime::currentDateTime();

        // The broker returns on the same port, so mqtt.ini still fits and the subscriber can
        // resume its session.
        QVERIFY(broker.Start());
        QProcess again;
        StartAgent(again, {"--folder", folder.path(), "--interval", "100"});
        // Counts different sequence numbers, so a reading delivered twice counts once, and leaves
        // out what the second agent measured itself.
        auto beforeKill = [&] {
            QSet<qint64> seqs;
            for (const Reading& r : Readings(subscriber)) {
                if (r.time < killed)
                    seqs.insert(r.seq);
            }
            return seqs.size();
        };
        // Only the reading of the last reply can have been cut off before it was kept.
        QTRY_VERIFY_WITH_TIMEOUT(beforeKill() >= replied - 1, Long * 2);
        // Repeats are allowed, but a number seen for the first time must be above all earlier
        // ones: 1, 2, 3, 2, 3, 4 passes, while 1, 3, 2 fails at the 2.
        QSet<qint64> seen;
        qint64 last = 0;
        for (const Reading& r : Readings(subscriber)) {
            if (!seen.contains(r.seq))
                QVERIFY2(r.seq > last, "a reading came after a later one");
            last = std::max(last, r.seq);
            seen.insert(r.seq);
        }
        again.terminate();
        QVERIFY(again.waitForFinished(Long));
    }

    // A second agent on the port the first holds says which program holds it.
    void SecondAgentNamesTheHolder()
    {
        SimProcess sim;
        QVERIFY(sim.Start({"--no-wire-delay"}));
        QTemporaryDir folder;
        Prepare(folder.path(), sim, nullptr);
        QProcess first;
        StartAgent(first, {"--folder", folder.path(), "--interval", "100", "--record"});
        // A reply proves that the first agent has the port open; without this wait the second
        // might get there first.
        QTRY_VERIFY_WITH_TIMEOUT(Replies(sim) >= 1, Long);
        QProcess second;
        StartAgent(second, {"--folder", folder.path(), "--record"});
        QVERIFY(second.waitForFinished(Long));
        QCOMPARE(second.exitCode(), 1);
        const QString said = QString::fromUtf8(second.readAllStandardError());
        // The message has to name the program and the process id of this very agent, not just
        // report a busy port.
        const QString holder = DevicesTexts::Holder(QStringLiteral("vx2810-agent"), first.processId());
        QVERIFY2(said.contains(DevicesTexts::ReasonBusyBy(sim.DevicePath(), holder)), qPrintable(said));
        // The failed attempt must not have disturbed the agent that holds the port.
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(Long));
    }

    // Follows one agent from "online" to "offline", then looks at what it leaves in its folder and
    // whether the port can be used again.
    void SigtermEndsCleanlyAndLetsThePortGo()
    {
        SimProcess sim;
        QVERIFY(sim.Start({"--no-wire-delay"}));
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/B1/status"));
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        Prepare(folder.path(), sim, &broker);
        QProcess agent;
        StartAgent(agent, {"--folder", folder.path(), "--interval", "100", "--record"});
        // Exactly one status message is expected at this point, so a repeated "online" would fail
        // the test.
        QTRY_COMPARE_WITH_TIMEOUT(subscriber.Messages().size(), 1, Long);
        QCOMPARE(subscriber.Messages().last().second, QByteArray("online"));
        QTRY_VERIFY_WITH_TIMEOUT(Replies(sim) >= 3, Long);
        agent.terminate();
        QVERIFY(agent.waitForFinished(Long));
        QCOMPARE(agent.exitStatus(), QProcess::NormalExit);
        QCOMPARE(agent.exitCode(), 0);
        // Waited for, as the message still has to pass through the broker and mosquitto_sub after
        // the agent has ended.
        QTRY_COMPARE_WITH_TIMEOUT(subscriber.Messages().last().second, QByteArray("offline"), Long);
        QVERIFY(QDir(folder.path()).exists("outbox"));
        const QStringList files = QDir(QDir(folder.path()).filePath("records")).entryList({"readings-*.csv"}, QDir::Files);
        QCOMPARE(files.size(), 1);

        // An exit code of 0 takes a good reply, so this run proves that the first agent has let go
        // of the port.
        QProcess once;
        StartAgent(once, {"--folder", folder.path(), "--once", "--json"});
        QVERIFY(once.waitForFinished(Long));
        QCOMPARE(once.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2eAgent)
#include "test_e2e_agent.moc"
