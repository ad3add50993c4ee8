#include "LinePeers.h"
#include "SimProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Milliseconds. Each wait on the agent ends as soon as its condition holds, so only a hang costs
// the full time.
constexpr int Long = 30000;

enum class Peer { SerialServerRaw, SerialServerTelnet, Gateway };

// Lines of the readings files the agent records.
int RecordedLines(const QString& folder)
{
    // A folder that does not exist yet lists no files and gives 0, so the caller can poll this
    // before the agent has written anything.
    const QDir records(QDir(folder).filePath(QStringLiteral("records")));
    int lines = 0;
    for (const QString& name : records.entryList({QStringLiteral("readings-*.csv")}, QDir::Files)) {
        QFile file(records.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines += static_cast<int>(file.readAll().count('\n'));
    }
    return lines;
}

} // namespace

Q_DECLARE_METATYPE(Peer)

// The headless agent on a COM name mapped to a serial server or a gateway.
class TestE2eLinesAgent : public QObject {
    Q_OBJECT

private slots:
    void readsAndRecords_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("serial server, raw TCP") << Peer::SerialServerRaw << "tcp";
        QTest::newRow("serial server, RFC 2217") << Peer::SerialServerTelnet << "rfc2217";
        QTest::newRow("gateway, libmodbus") << Peer::Gateway << "mbtcp";
    }
    void readsAndRecords()
    {
        QFETCH(Peer, peer);
        QFETCH(QString, scheme);
        SimProcess sim;
        PeerProcess server;
        QString error;
        if (peer == Peer::Gateway) {
            QVERIFY2(StartLibmodbusServer(server, &error), qPrintable(error));
        } else {
            // The simulator starts first because the serial server needs its device path.
            QVERIFY2(sim.Start({"--measure", "1234,5,65535,0", "--no-drift"}, &error), qPrintable(error));
            QVERIFY2(StartSer2net(server, sim.DevicePath(), peer == Peer::SerialServerTelnet, &error),
                     qPrintable(error));
        }
        QTemporaryDir folder;
        WritePortsSet(folder.path(), 1, QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(server.Port()));

        QProcess once;
        EndWithThisProcess(once);
        once.start(QStringLiteral(VX_AGENT_PATH), {"--folder", folder.path(), "--once", "--json"});
        QVERIFY(once.waitForFinished(Long));
        QVERIFY2(once.exitCode() == 0, once.readAllStandardError().constData());
        // Standard output must hold one JSON document and nothing else; stray text would give an
        // empty object and fail the verdict.
        const QJsonObject reading = QJsonDocument::fromJson(once.readAllStandardOutput()).object();
        QCOMPARE(reading.value("verdict").toString(), QString("ok"));
        QCOMPARE(reading.value("station").toInt(), 2);
        // The registers are known only where --measure set them; the gateway row can check just
        // their number.
        if (peer != Peer::Gateway)
            QCOMPARE(reading.value("raw").toArray(), (QJsonArray{1234, 5, 65535, 0}));
        else
            QCOMPARE(reading.value("raw").toArray().size(), 4);

        QProcess agent;
        EndWithThisProcess(agent);
        agent.start(QStringLiteral(VX_AGENT_PATH),
                    {"--folder", folder.path(), "--interval", "100", "--record"});
        QVERIFY(agent.waitForStarted(Long));
        // The header and three readings.
        QTRY_VERIFY_WITH_TIMEOUT(RecordedLines(folder.path()) >= 4, Long);
        agent.terminate();
        QVERIFY(agent.waitForFinished(Long));
        // On Unix terminate sends SIGTERM, so code 0 shows that the agent ended by itself.
        QCOMPARE(agent.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2eLinesAgent)
#include "test_e2e_lines_agent.moc"
