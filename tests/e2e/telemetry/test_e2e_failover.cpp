#include "Broker.h"
#include "SimProcess.h"
#include "TestFiles.h"

#include "exchange/ExchangeRecords.h"
#include "telemetry/Publisher.h"
#include "texts/TelemetryTexts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int Long = 30000;
const Publisher::Timing Quick{600000, 200, 1000};

// The seqs of every message a subscriber has seen (readings, line summaries,
// the port's state; all but the status), each once.
QSet<qint64> Seqs(Subscriber& subscriber)
{
    QSet<qint64> seqs;
    for (const auto& [topic, payload] : subscriber.Messages()) {
        const QJsonObject message = QJsonDocument::fromJson(payload).object();
        if (message.contains("seq"))
            seqs.insert(message.value("seq").toInteger());
    }
    return seqs;
}

// Every seq from 1 to the highest seen, and at least least of them.
bool NoneMissing(Subscriber& subscriber, qint64 least)
{
    const QSet<qint64> seqs = Seqs(subscriber);
    qint64 highest = 0;
    for (const qint64 s : seqs)
        highest = std::max(highest, s);
    return highest >= least && seqs.size() == highest;
}

// For a failure's message: the seqs below the highest that never came.
QByteArray Missing(Subscriber& subscriber)
{
    const QSet<qint64> seqs = Seqs(subscriber);
    QStringList missing;
    for (qint64 s = 1; s <= *std::max_element(seqs.begin(), seqs.end()) && missing.size() < 20; ++s) {
        if (!seqs.contains(s))
            missing.append(QString::number(s));
    }
    return QStringLiteral("%1 seqs seen, missing: %2").arg(seqs.size()).arg(missing.join(u' ')).toUtf8();
}

qint64 Highest(Subscriber& subscriber)
{
    qint64 highest = 0;
    for (const qint64 s : Seqs(subscriber))
        highest = std::max(highest, s);
    return highest;
}

MqttConfigResult OneBroker(const QString& host, int port, bool tls, const QString& caFile)
{
    MqttConfig c;
    c.tls = tls;
    c.host = host;
    c.port = port;
    c.bench = QStringLiteral("B1");
    c.prefix = QStringLiteral("vx2810/B1");
    c.caFile = caFile;
    return {c, {}, {}};
}

} // namespace

class TestE2eFailover : public QObject {
    Q_OBJECT

private slots:
    // Two brokers, the second bridged to the first with a lasting session:
    // the agent publishes to the first; it is stopped, the agent moves to the
    // second; the first comes back and the second is stopped, the agent
    // moves back. A subscriber on the second counts every seq.
    void AgentMovesBetweenBrokersLosingNothing()
    {
        SimProcess sim;
        QVERIFY(sim.Start({"--no-wire-delay"}));
        Broker first;
        QVERIFY(first.Start());
        Broker second;
        second.SetExtraConfig(QStringLiteral("allow_anonymous true\n"
                                             "connection from-first\n"
                                             "address 127.0.0.1:%1\n"
                                             "topic vx2810/# in 1\n"
                                             "cleansession false\n"
                                             "clientid vx-test-bridge\n"
                                             "restart_timeout 1\n")
                                  .arg(first.Port()));
        QVERIFY(second.Start());
        Subscriber subscriber(second, QStringLiteral("vx2810/#"));
        QVERIFY(subscriber.Start());

        QTemporaryDir folder;
        WritePortsSet(folder.path(), 1, sim.DevicePath());
        QVERIFY(WriteFile(QDir(folder.path()).filePath("mqtt.ini"),
                  QStringLiteral("url=mqtt://127.0.0.1:%1,mqtt://127.0.0.1:%2\nbench=B1\n")
                      .arg(first.Port())
                      .arg(second.Port())
                      .toUtf8()));
        QProcess agent;
        agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndWithThisProcess(agent);
        agent.start(QStringLiteral(VX_AGENT_PATH), {"--folder", folder.path(), "--interval", "100"});
        QVERIFY(agent.waitForStarted(Long));

        // Through the first and the bridge.
        QTRY_VERIFY_WITH_TIMEOUT(NoneMissing(subscriber, 10), Long);
        first.Stop();
        const qint64 atFirstStop = Highest(subscriber);
        // Only the second can carry these while the first is down.
        QTRY_VERIFY_WITH_TIMEOUT(Highest(subscriber) >= atFirstStop + 20, Long * 2);
        QVERIFY(first.Start());
        // The bridge takes what the first kept for it.
        QTRY_VERIFY_WITH_TIMEOUT(NoneMissing(subscriber, atFirstStop + 20), Long * 2);

        second.Stop();
        const qint64 atSecondStop = Highest(subscriber);
        // Back on the first, which keeps them for the bridge until the second returns.
        QTRY_VERIFY_WITH_TIMEOUT(Seqs(subscriber).size() == atSecondStop, Long);
        QVERIFY(second.Start());
        // A sanitizer build on a loaded machine has taken over a minute here.
        QTRY_VERIFY2_WITH_TIMEOUT(NoneMissing(subscriber, atSecondStop + 20), Missing(subscriber).constData(), Long * 4);
        qInfo("%lld messages, every one counted on the second broker", Highest(subscriber));
        agent.terminate();
        QVERIFY(agent.waitForFinished(Long));
        QCOMPARE(agent.exitCode(), 0);
    }

    // The certificate is trusted but made for another name: said as such,
    // not as a broker that is down.
    void HostNameMismatchIsSaid()
    {
        Broker broker;
        QVERIFY(MakeCertificates(broker.Folder(), QStringLiteral("DNS:elsewhere.test")));
        broker.SetExtraConfig(TlsConfig(broker.Folder()));
        QVERIFY(broker.Start());
        QTemporaryDir folder;
        const QString ca = QDir(broker.Folder()).filePath("ca.pem");
        Publisher publisher(OneBroker(QStringLiteral("127.0.0.1"), broker.Port(), true, ca), folder.path(), Quick);
        QTRY_COMPARE_WITH_TIMEOUT(publisher.Status().lastError,
                                  TelemetryTexts::ErrorHostMismatch().arg(QStringLiteral("127.0.0.1")), Long);
        QVERIFY(!publisher.Status().connected);
    }

    // A clean stop removes the retained alarm state before it says offline:
    // nobody later reads an alarm that nothing watches any longer.
    void CleanStopRemovesTheRetainedAlarmState()
    {
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, QStringLiteral("vx2810/B1/#"));
        QVERIFY(subscriber.Start());
        QTemporaryDir folder;
        const QString alarm = QStringLiteral("vx2810/B1/2/alarm");
        const QString status = QStringLiteral("vx2810/B1/status");
        {
            Publisher publisher(OneBroker(QStringLiteral("127.0.0.1"), broker.Port(), false, {}), folder.path(), Quick);
            QTRY_VERIFY_WITH_TIMEOUT(publisher.Status().connected, Long);
            publisher.TakeAlarms(2, QDateTime::currentDateTime(), QStringLiteral("ch2:high"));
            QTRY_COMPARE_WITH_TIMEOUT(subscriber.Payloads(alarm).size(), 1, Long);
        }
        QTRY_COMPARE_WITH_TIMEOUT(subscriber.Payloads(status).value(1), QByteArray("offline"), Long);
        QCOMPARE(subscriber.Payloads(alarm).size(), 2);
        // mosquitto_sub prints an empty message, the removal of a retained one, as (null).
        QCOMPARE(subscriber.Payloads(alarm).last(), QByteArray("(null)"));
        // A subscriber coming now finds the offline status and no alarm state.
        Subscriber late(broker, QStringLiteral("vx2810/B1/#"));
        QVERIFY(late.Start());
        QTRY_COMPARE_WITH_TIMEOUT(late.Payloads(status), QList<QByteArray>{"offline"}, Long);
        QVERIFY(late.Payloads(alarm).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestE2eFailover)
#include "test_e2e_failover.moc"
