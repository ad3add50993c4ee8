// The agent runs the whole pipeline the window runs: the other stations of
// stations.set, alarms.set, the reconnection of a replugged adapter and the
// port's state, each seen on a real Mosquitto against the virtual instrument.
#include "Broker.h"
#include "SimProcess.h"
#include "StagedReplug.h"
#include "TestFiles.h"

#include "history/HistoryDatabase.h"
#include "history/HistoryKey.h"
#include "history/HistoryWriter.h"
#include "texts/HistoryTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int Long = 30000;

// A settings folder whose COM1 is device, publishing to broker as bench B1.
bool Prepare(const QString& folder, const QString& device, const Broker& broker)
{
    WritePortsSet(folder, 1, device);
    return WriteFile(QDir(folder).filePath("mqtt.ini"),
                     QStringLiteral("url=mqtt://127.0.0.1:%1\nbench=B1\n").arg(broker.Port()).toUtf8());
}

// The instrument started with simArgs, a broker, a subscriber to all of
// bench B1 and a folder prepared for both.
struct Bench {
    SimProcess sim;
    Broker broker;
    std::unique_ptr<Subscriber> subscriber;
    QTemporaryDir folder;

    bool Start(const QStringList& simArgs)
    {
        if (!sim.Start(simArgs) || !broker.Start())
            return false;
        subscriber = std::make_unique<Subscriber>(broker, "vx2810/B1/#");
        return subscriber->Start() && Prepare(folder.path(), sim.DevicePath(), broker);
    }
};

void StartAgent(QProcess& agent, const QString& folder)
{
    agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithThisProcess(agent);
    agent.start(QStringLiteral(VX_AGENT_PATH), {"--folder", folder, "--interval", "200"});
    QVERIFY(agent.waitForStarted(10000));
}

void StopAgent(QProcess& agent)
{
    agent.terminate();
    QVERIFY(agent.waitForFinished(Long));
    QCOMPARE(agent.exitCode(), 0);
}

// The payloads that came on topic, as JSON objects, oldest first.
QList<QJsonObject> On(Subscriber& subscriber, const QString& topic)
{
    QList<QJsonObject> objects;
    for (const auto& [t, payload] : subscriber.Messages()) {
        if (t == topic)
            objects.append(QJsonDocument::fromJson(payload).object());
    }
    return objects;
}

// The last port state told: {"port":…,"stations":{…}} without its numbering and time.
QJsonObject LastPort(Subscriber& subscriber)
{
    const QList<QJsonObject> states = On(subscriber, "vx2810/B1/port");
    if (states.isEmpty())
        return {};
    QJsonObject state = states.last();
    state.remove("epoch");
    state.remove("seq");
    state.remove("time");
    return state;
}

int RequestsTo(const SimProcess& sim, std::uint8_t station)
{
    int requests = 0;
    for (const SimEvent& e : sim.Events())
        requests += e.kind == SimEvent::Kind::Rx && !e.bytes.isEmpty() && std::uint8_t(e.bytes[0]) == station ? 1 : 0;
    return requests;
}

} // namespace

class TestE2eAgentPipeline : public QObject {
    Q_OBJECT

private slots:
    // Stations 5 and 9 answer, 7 is listed but not there: the live ones are
    // published on their own topics, the dead one in the port's state.
    void otherStationsArePolledAndPublished()
    {
        Bench bench;
        QVERIFY(bench.Start({"--station", "2,5,9", "--no-drift", "--no-wire-delay"}));
        Subscriber& subscriber = *bench.subscriber;
        const QTemporaryDir& folder = bench.folder;
        QVERIFY(WriteFile(folder.filePath("stations.set"), "2,\"主站\"\r\n5,\"炉 5\"\r\n7,\"炉 7\"\r\n9,\"炉 9\"\r\n"));
        QProcess agent;
        StartAgent(agent, folder.path());

        const QJsonObject expected{{"port", "open"},
                                   {"stations", QJsonObject{{"2", "answering"}, {"5", "answering"},
                                                            {"7", "dead"}, {"9", "answering"}}}};
        QTRY_COMPARE_WITH_TIMEOUT(LastPort(subscriber), expected, Long);
        for (const int station : {5, 9}) {
            const QList<QJsonObject> readings = On(subscriber, QStringLiteral("vx2810/B1/%1/reading").arg(station));
            QVERIFY(!readings.isEmpty());
            QCOMPARE(readings.last().value("station").toInt(), station);
            QCOMPARE(readings.last().value("verdict").toString(), QStringLiteral("ok"));
        }
        // The dead one's tries are published too, as what they are.
        for (const QJsonObject& reading : On(subscriber, "vx2810/B1/7/reading"))
            QCOMPARE(reading.value("verdict").toString(), QStringLiteral("no_reply"));
        StopAgent(agent);
    }

    void alarmsAreRaisedPublishedAndKept_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("into alarms.csv") << false;
        QTest::newRow("into history.db") << true;
    }

    // Channel 2 reads 48.00 over a high limit of 40.00: the alarm rises, is
    // published retained on the station's alarm topic and is kept in
    // history.db where the folder has one, in alarms.csv where not.
    void alarmsAreRaisedPublishedAndKept()
    {
        QFETCH(bool, history);
        Bench bench;
        QVERIFY(bench.Start({"--measure", "1234,4800,0,0", "--no-drift", "--no-wire-delay"}));
        Subscriber& subscriber = *bench.subscriber;
        const QTemporaryDir& folder = bench.folder;
        QVERIFY(WriteFile(folder.filePath("alarms.set"), "2,\"high\",40.00,0.50,0\r\n"));
        const QString path = folder.filePath(HistoryFileName);
        if (history) {
            // The service's key file in its state folder, as the agent finds it.
            HistoryWriter writer(path, KeyFromFile(folder.filePath(HistoryKeyFileName), true));
            writer.Add(LoginEntry{QDateTime::currentDateTime(), QStringLiteral("li"), true});
        }
        QProcess agent;
        StartAgent(agent, folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(!On(subscriber, "vx2810/B1/2/alarm").isEmpty(), Long);
        const QJsonObject alarm = On(subscriber, "vx2810/B1/2/alarm").last();
        QCOMPARE(alarm.value("station").toInt(), 2);
        QCOMPARE(alarm.value("active").toArray(), QJsonArray{"ch2:high"});
        StopAgent(agent);

        const QString csv = QDir(folder.filePath("records")).filePath("alarms.csv");
        if (history) {
            const HistoryCheck check =
                VerifyHistoryFile(path, *KeyFromFile(folder.filePath(HistoryKeyFileName), false).secret);
            QCOMPARE(int(check.outcome), int(HistoryCheck::Outcome::Intact));
            QVERIFY2(check.message.startsWith(HistoryTexts::VerifyIntact().arg(path).arg(2) + u'\n'), qPrintable(check.message));
            QVERIFY(!QFileInfo::exists(csv));
        } else {
            QFile file(csv);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = file.readAll().split('\n');
            QVERIFY(lines.size() >= 2);
            QVERIFY2(lines[1].contains(",2,high,40.00,48.00,active-unacknowledged,"), lines[1].constData());
            QVERIFY(!QFileInfo::exists(path));
        }
    }

    // The adapter unplugged and plugged back as udev does it, twice, coming
    // back as another tty: the agent polls again on its own, and the retained
    // port state says gone while it is gone.
    void stagedReplugResumesPolling()
    {
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, "vx2810/B1/#");
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        StagedReplug adapter(folder.path());
        auto sim = std::make_unique<SimProcess>();
        QVERIFY(sim->Start({"--no-wire-delay"}));
        QVERIFY(adapter.Plug(sim->SlavePath(), 0));
        QVERIFY(Prepare(folder.path(), adapter.Link(), broker));
        QProcess agent;
        StartAgent(agent, folder.path());
        QTRY_COMPARE_WITH_TIMEOUT(LastPort(subscriber).value("port").toString(), QStringLiteral("open"), Long);

        for (const int number : {1, 0}) {
            sim->Kill();
            QVERIFY(adapter.Unplug());
            QTRY_COMPARE_WITH_TIMEOUT(LastPort(subscriber).value("port").toString(), QStringLiteral("gone"), Long);
            QVERIFY(LastPort(subscriber).value("stations").toObject().contains("2"));
            sim = std::make_unique<SimProcess>();
            QVERIFY(sim->Start({"--no-wire-delay"}));
            QVERIFY(adapter.Plug(sim->SlavePath(), number));
            QElapsedTimer clock;
            clock.start();
            QTRY_VERIFY_WITH_TIMEOUT(RequestsTo(*sim, 2) >= 1, Long);
            qInfo("back as ttyUSB%d: polled again %lld ms after its link came back", number, clock.elapsed());
            QTRY_COMPARE_WITH_TIMEOUT(LastPort(subscriber).value("port").toString(), QStringLiteral("open"), Long);
        }
        StopAgent(agent);
    }
};

QTEST_GUILESS_MAIN(TestE2eAgentPipeline)
#include "test_e2e_agent_pipeline.moc"
