// The window and the agent, run one after the other on the same folder and
// instrument, publish the same topics with payloads of the same shape: both
// build the one pipeline.
#include "Broker.h"
#include "TestFiles.h"
#include "WindowRig.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QtTest>

namespace {

constexpr int Long = 60000;

bool WriteMqttIni(const QString& folder, const Broker& broker, const QString& bench)
{
    return WriteFile(QDir(folder).filePath("mqtt.ini"),
                     QStringLiteral("url=mqtt://127.0.0.1:%1\nbench=%2\n").arg(broker.Port()).arg(bench).toUtf8());
}

// What a payload is made of, without its values: the keys of an object with
// the shape of each, the shapes an array holds, the type of a value. A
// payload that is no JSON is its own shape ("online").
QString Shape(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QStringList members;
        for (auto it = object.begin(); it != object.end(); ++it)
            members << it.key() + u':' + Shape(it.value());
        return u'{' + members.join(u',') + u'}';
    }
    case QJsonValue::Array: {
        QSet<QString> elements;
        for (const QJsonValue& element : value.toArray())
            elements.insert(Shape(element));
        QStringList sorted(elements.begin(), elements.end());
        sorted.sort();
        return u'[' + sorted.join(u'|') + u']';
    }
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("string");
    case QJsonValue::Bool:
        return QStringLiteral("bool");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("undefined");
}

// Topic under the bench's prefix → the shapes its payloads came in.
QMap<QString, QSet<QString>> TopicsOf(Subscriber& subscriber, const QString& bench)
{
    const QString prefix = QStringLiteral("vx2810/%1/").arg(bench);
    QMap<QString, QSet<QString>> topics;
    for (const auto& [topic, payload] : subscriber.Messages()) {
        if (!topic.startsWith(prefix))
            continue;
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(payload, &error);
        topics[topic.mid(prefix.size())].insert(error.error == QJsonParseError::NoError ? Shape(json.object())
                                                                                         : QString::fromUtf8(payload));
    }
    return topics;
}

// Every kind of topic: the status and port state, station 2's readings,
// alarm and line, the other live station's and the dead one's.
const QStringList Wanted = {"status", "port", "2/reading", "2/alarm", "2/line", "5/reading", "5/line",
                            "7/reading", "7/line"};

bool HasAll(const QMap<QString, QSet<QString>>& topics)
{
    for (const QString& topic : Wanted) {
        if (!topics.contains(topic))
            return false;
    }
    return true;
}

} // namespace

class TestE2eSameTopics : public QObject {
    Q_OBJECT

private slots:
    void windowAndAgentPublishTheSame()
    {
        Broker broker;
        QVERIFY(broker.Start());
        Subscriber subscriber(broker, "vx2810/#");
        QVERIFY(subscriber.Start());
        WindowRig rig;
        QVERIFY(rig.StartInstrument({"--station", "2,5", "--measure", "1234,4800,0,0", "--no-drift", "--no-wire-delay"}));
        const QString folder = rig.app.path();
        QVERIFY(WriteFile(rig.app.filePath("stations.set"), "2,\"主站\"\r\n5,\"炉 5\"\r\n7,\"炉 7\"\r\n"));
        QVERIFY(WriteFile(rig.app.filePath("alarms.set"), "2,\"high\",40.00,0.50,0\r\n"));

        QVERIFY(WriteMqttIni(folder, broker, "W"));
        QVERIFY(rig.Load());
        rig.c().txtTimerSet[0]->setText("200");
        rig.c().cmdOneM->click();
        QTRY_VERIFY_WITH_TIMEOUT(HasAll(TopicsOf(subscriber, "W")), Long);
        rig.c().cmdStopOnce->click();
        rig.window.reset(); // lets the port go
        QTRY_VERIFY_WITH_TIMEOUT(TopicsOf(subscriber, "W").value("status").contains("offline"), Long);

        QVERIFY(WriteMqttIni(folder, broker, "A"));
        QProcess agent;
        agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        EndWithThisProcess(agent);
        agent.start(QStringLiteral(VX_AGENT_PATH), {"--folder", folder, "--interval", "200"});
        QVERIFY(agent.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(HasAll(TopicsOf(subscriber, "A")), Long);
        agent.terminate();
        QVERIFY(agent.waitForFinished(Long));
        QTRY_VERIFY_WITH_TIMEOUT(TopicsOf(subscriber, "A").value("status").contains("offline"), Long);

        const QMap<QString, QSet<QString>> window = TopicsOf(subscriber, "W");
        const QMap<QString, QSet<QString>> headless = TopicsOf(subscriber, "A");
        QCOMPARE(headless.keys(), window.keys());
        for (const QString& topic : window.keys())
            QVERIFY2(headless.value(topic) == window.value(topic),
                     qPrintable(topic + QStringLiteral(": window ") + QStringList(window.value(topic).begin(), window.value(topic).end()).join(" ; ") +
                                QStringLiteral(" agent ") + QStringList(headless.value(topic).begin(), headless.value(topic).end()).join(" ; ")));
    }
};

QTEST_MAIN(TestE2eSameTopics)
#include "test_e2e_same_topics.moc"
