#include "Broker.h"
#include "SimProcess.h"
#include "Tahu.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int Long = 30000;
// The broker sends the will one and a half keep-alives (10 s) after the agent's last word.
constexpr int WillMs = 60000;

void StartAgent(QProcess& agent, const QString& folder)
{
    agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithThisProcess(agent);
    agent.start(QStringLiteral(VX_AGENT_PATH), {"--folder", folder, "--interval", "100"});
    QVERIFY(agent.waitForStarted(10000));
}

// The instrument, a broker, Tahu reading everything under spBv1.0/, and a folder whose
// mqtt.ini publishes the bench B1 in the group Plant1.
struct Bench {
    SimProcess sim;
    Broker broker;
    TahuWatcher tahu{broker};
    QTemporaryDir folder;

    void Start(const QString& extra = {})
    {
        QVERIFY(sim.Start({"--no-wire-delay"}));
        QVERIFY(broker.Start());
        QVERIFY(tahu.Start());
        WritePortsSet(folder.path(), 1, sim.DevicePath());
        QFile file(QDir(folder.path()).filePath("mqtt.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("url=mqtt://127.0.0.1:%1\nbench=B1\nformat=sparkplug\ngroup=Plant1\n%2")
                       .arg(broker.Port())
                       .arg(extra)
                       .toUtf8());
    }
};

using Message = TahuWatcher::Message;

// NBIRTH, DDATA, ...: spBv1.0/<group>/<type>/..., STATE: spBv1.0/STATE/<host>.
QString Type(const Message& m)
{
    const QString second = m.topic.section(QLatin1Char('/'), 1, 1);
    return second == QStringLiteral("STATE") ? second : m.topic.section(QLatin1Char('/'), 2, 2);
}

QList<Message> OfType(const QList<Message>& messages, const QString& type)
{
    QList<Message> out;
    for (const Message& m : messages) {
        if (Type(m) == type)
            out << m;
    }
    return out;
}

QJsonObject Metric(const Message& m, const QString& name)
{
    for (const QJsonValue v : m.payload.value("metrics").toArray()) {
        if (v.toObject().value("name").toString() == name)
            return v.toObject();
    }
    return {};
}

qint64 Seq(const Message& m)
{
    return m.payload.value("seq").toInteger(-1);
}

QString EngUnit(const Message& m, const QString& metric)
{
    return Metric(m, metric).value("properties").toObject().value("engUnit").toObject().value("value").toString();
}

int Replies(const SimProcess& sim)
{
    int replies = 0;
    for (const SimEvent& e : sim.Events())
        replies += e.kind == SimEvent::Kind::Tx ? 1 : 0;
    return replies;
}

// Every message Tahu decoded, and from each NBIRTH on the seq one more each message.
void CheckDecodedAndInSequence(const QList<Message>& messages)
{
    qint64 next = -1;
    for (const Message& m : messages) {
        QVERIFY2(m.error.isEmpty(), qPrintable(m.topic + ": " + m.error));
        const QString type = Type(m);
        if (type == "NDEATH" || type == "STATE" || type == "NCMD")
            continue;
        if (type == "NBIRTH")
            next = 0;
        QVERIFY2(next >= 0, qPrintable(m.topic + " before any NBIRTH"));
        QCOMPARE(Seq(m), next);
        next = (next + 1) % 256;
    }
}

} // namespace

class TestE2eSparkplug : public QObject {
    Q_OBJECT

private slots:
    // Birth, data, a station's death and return, a rebirth on the host's NCMD, and
    // the will after kill -9, each as Tahu's decoder reads it off a real Mosquitto.
    void EdgeNodeLife()
    {
        Bench bench;
        bench.Start();
        if (QTest::currentTestFailed())
            return;
        auto& [sim, broker, tahu, folder] = bench;
        QProcess agent;
        StartAgent(agent, folder.path());

        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "DDATA").size() >= 3, Long);
        const QList<Message> births = OfType(tahu.Messages(), "NBIRTH");
        QCOMPARE(births.size(), 1);
        const Message nbirth = births[0];
        QCOMPARE(nbirth.topic, QStringLiteral("spBv1.0/Plant1/NBIRTH/B1"));
        QCOMPARE(Seq(nbirth), 0);
        const qint64 bdSeq = Metric(nbirth, "bdSeq").value("value").toInteger(-1);
        QCOMPARE(bdSeq, 0);
        QCOMPARE(Metric(nbirth, "Node Control/Rebirth").value("value").toBool(true), false);
        QVERIFY(!Metric(nbirth, "Properties/Software Version").value("value").toString().isEmpty());
        QCOMPARE(Metric(nbirth, "Line/Requests").value("type").toString(), QStringLiteral("UInt64"));

        // Born on its first answer; born again with each channel's unit once its parameters are read.
        QTRY_VERIFY_WITH_TIMEOUT(!OfType(tahu.Messages(), "DBIRTH").isEmpty() &&
                                     !EngUnit(OfType(tahu.Messages(), "DBIRTH").last(), "ch4").isEmpty(),
                                 Long);
        const Message dbirth = OfType(tahu.Messages(), "DBIRTH").last();
        QVERIFY(dbirth.topic.startsWith(QStringLiteral("spBv1.0/Plant1/DBIRTH/B1/station")));
        for (const char* ch : {"ch1", "ch2", "ch3", "ch4"}) {
            QCOMPARE(Metric(dbirth, ch).value("type").toString(), QStringLiteral("Double"));
            QVERIFY(Metric(dbirth, ch).value("value").isDouble());
            QCOMPARE(EngUnit(dbirth, ch), QStringLiteral("V")); // the instrument's unit code 4
        }
        const qsizetype dbirths = OfType(tahu.Messages(), "DBIRTH").size();
        QCOMPARE(Metric(dbirth, "verdict").value("value").toString(), QStringLiteral("ok"));
        const Message ddata = OfType(tahu.Messages(), "DDATA").value(0);
        QCOMPARE(ddata.topic.section('/', 4), dbirth.topic.section('/', 4));
        QVERIFY(Metric(ddata, "ch1").value("value").isDouble());
        QVERIFY(Metric(ddata, "response_ms").value("value").toDouble() > 0);

        // A station that stops answering: its readings null with a bad quality, then its DDEATH.
        sim.SetFaults(QStringLiteral("silent"));
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "DDEATH").size() == 1, Long);
        const QList<Message> data = OfType(tahu.Messages(), "DDATA");
        const Message silent = data.last();
        const QJsonObject ch1 = Metric(silent, "ch1");
        QVERIFY2(ch1.value("value").isNull(), "a reading not read came as a value");
        QCOMPARE(ch1.value("properties").toObject().value("Quality").toObject().value("value").toInt(-1), 0);
        QCOMPARE(Metric(silent, "verdict").value("value").toString(), QStringLiteral("no_reply"));
        sim.SetFaults(QString());
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "DBIRTH").size() == dbirths + 1, Long);
        QCOMPARE(EngUnit(OfType(tahu.Messages(), "DBIRTH").last(), "ch1"), QStringLiteral("V"));

        // The host asks for a rebirth: NBIRTH again at seq 0 with the same bdSeq, and the station's DBIRTH.
        const QByteArray rebirth = TahuWatcher::RebirthCommand();
        QVERIFY(!rebirth.isEmpty());
        QVERIFY(Publish(broker, QStringLiteral("spBv1.0/Plant1/NCMD/B1"), rebirth));
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "NBIRTH").size() == 2, Long);
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "DBIRTH").size() == dbirths + 2, Long);
        const Message reborn = OfType(tahu.Messages(), "NBIRTH").last();
        QCOMPARE(Seq(reborn), 0);
        QCOMPARE(Metric(reborn, "bdSeq").value("value").toInteger(-1), bdSeq);
        QVERIFY(Metric(reborn, "Line/Requests").value("value").toInteger() >
                Metric(nbirth, "Line/Requests").value("value").toInteger());

        // kill -9: the broker sends the will, an NDEATH with the births' bdSeq.
        kill(pid_t(agent.processId()), SIGKILL);
        QVERIFY(agent.waitForFinished(Long));
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "NDEATH").size() == 1, WillMs);
        const Message ndeath = OfType(tahu.Messages(), "NDEATH")[0];
        QCOMPARE(ndeath.topic, QStringLiteral("spBv1.0/Plant1/NDEATH/B1"));
        QCOMPARE(Metric(ndeath, "bdSeq").value("value").toInteger(-1), bdSeq);

        // The next run's connection is another bdSeq, so no host takes the old will for it.
        QProcess again;
        StartAgent(again, folder.path());
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "NBIRTH").size() == 3, Long);
        QCOMPARE(Metric(OfType(tahu.Messages(), "NBIRTH").last(), "bdSeq").value("value").toInteger(-1), bdSeq + 1);
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "DDATA").size() >= data.size() + 3, Long);
        again.terminate();
        QVERIFY(again.waitForFinished(Long));
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "NDEATH").size() == 2, Long); // said on a clean stop
        CheckDecodedAndInSequence(tahu.Messages());
    }

    // With a primary host, nothing is born until its STATE is online; while it is offline the
    // readings are held, then sent in order, marked historical, after the new births.
    void PrimaryHostHoldsTheData()
    {
        Bench bench;
        bench.Start(QStringLiteral("primary_host=scada\n"));
        if (QTest::currentTestFailed())
            return;
        auto& [sim, broker, tahu, folder] = bench;
        const QString state = QStringLiteral("spBv1.0/STATE/scada");
        QVERIFY(Publish(broker, state, "{\"online\":false,\"timestamp\":1000}", true));
        QProcess agent;
        StartAgent(agent, folder.path());

        QTRY_VERIFY_WITH_TIMEOUT(Replies(sim) >= 10, Long);
        QVERIFY(OfType(tahu.Messages(), "NBIRTH").isEmpty());
        QVERIFY(Publish(broker, state, "{\"online\":true,\"timestamp\":2000}", true));
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "NBIRTH").size() == 1, Long);
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "DDATA").size() >= 3, Long);

        QVERIFY(Publish(broker, state, "{\"online\":false,\"timestamp\":3000}", true));
        const int before = Replies(sim);
        // The agent hears the STATE a moment later: the first of these polls may still go out live.
        QTRY_VERIFY_WITH_TIMEOUT(Replies(sim) >= before + 30, Long);
        const qsizetype held = OfType(tahu.Messages(), "DDATA").size();
        QVERIFY(Publish(broker, state, "{\"online\":true,\"timestamp\":4000}", true));
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "NBIRTH").size() == 2, Long);
        QTRY_VERIFY_WITH_TIMEOUT(OfType(tahu.Messages(), "DDATA").size() >= held + 20, Long);

        // After the second NBIRTH: the held readings, historical and oldest first, then the present.
        const QList<Message> messages = tahu.Messages();
        qsizetype at = 0;
        int births = 0;
        while (births < 2 && at < messages.size())
            births += Type(messages[at++]) == "NBIRTH" ? 1 : 0;
        qint64 lastTime = 0;
        int historical = 0;
        for (; at < messages.size(); ++at) {
            if (Type(messages[at]) != "DDATA")
                continue;
            const QJsonObject ch1 = Metric(messages[at], "ch1");
            const qint64 time = ch1.value("timestamp").toInteger();
            QVERIFY2(time >= lastTime, "a held reading came after a later one");
            lastTime = time;
            historical += ch1.value("isHistorical").toBool() ? 1 : 0;
        }
        QVERIFY(historical >= 10);
        CheckDecodedAndInSequence(messages);
        agent.terminate();
        QVERIFY(agent.waitForFinished(Long));
    }
};

QTEST_GUILESS_MAIN(TestE2eSparkplug)
#include "test_e2e_sparkplug.moc"
