/*
 * Watches Sparkplug traffic through two chained processes: mosquitto_sub prints each message as
 * topic and hex, and a node script turns each line into JSON, which Messages parses and collects.
 * The same script also encodes the rebirth command, and Publish sends a payload with
 * mosquitto_pub. Start has to come before Messages, and the broker must outlive the watcher.
 */
#include "Tahu.h"

#include "SimProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

QString Script()
{
    return QDir(QStringLiteral(VX_TAHU_DIR)).filePath(QStringLiteral("tahu.js"));
}

} // namespace

TahuWatcher::TahuWatcher(const Broker& broker) : broker_(broker) {}

TahuWatcher::~TahuWatcher()
{
    // The feeding end of the pipe is stopped first, then the decoder.
    for (QProcess* p : {&sub_, &node_}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            p->waitForFinished(5000);
        }
    }
}

bool TahuWatcher::Start()
{
    // The pipe has to be set up before either process starts. Hex output keeps a binary payload on
    // one line, whatever bytes it holds.
    sub_.setStandardOutputProcess(&node_);
    EndWithThisProcess(sub_);
    EndWithThisProcess(node_);
    node_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node_.start(QStringLiteral("node"), {Script(), QStringLiteral("decode")});
    sub_.start(QStringLiteral("mosquitto_sub"),
               {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(broker_.Port()),
                QStringLiteral("-t"), QStringLiteral("spBv1.0/#"), QStringLiteral("-q"), QStringLiteral("1"),
                QStringLiteral("-F"), QStringLiteral("%t %x")});
    return node_.waitForStarted(10000) && sub_.waitForStarted(10000);
}

QList<TahuWatcher::Message> TahuWatcher::Messages()
{
    // A wait of 0 ms collects output that is ready without blocking and without needing the event
    // loop.
    node_.waitForReadyRead(0);
    pending_ += node_.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QJsonObject line = QJsonDocument::fromJson(pending_.left(end)).object();
        pending_.remove(0, end + 1);
        messages_.append({line.value(QStringLiteral("topic")).toString(), line.value(QStringLiteral("payload")).toObject(),
                          line.value(QStringLiteral("error")).toString()});
    }
    return messages_;
}

// The script writes the bytes to a file, which is read back before the temporary folder goes. An
// empty result means failure.
QByteArray TahuWatcher::RebirthCommand()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ncmd"));
    QProcess node;
    node.start(QStringLiteral("node"), {Script(), QStringLiteral("rebirth"), path});
    if (!node.waitForFinished(30000) || node.exitCode() != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The payload goes through standard input (-s), so binary data and line breaks stay one message;
// closing the write channel marks its end.
bool Publish(const Broker& broker, const QString& topic, const QByteArray& payload, bool retained)
{
    QProcess pub;
    QStringList args{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(broker.Port()),
                     QStringLiteral("-t"), topic, QStringLiteral("-q"), QStringLiteral("1"), QStringLiteral("-s")};
    if (retained)
        args << QStringLiteral("-r");
    pub.start(QStringLiteral("mosquitto_pub"), args);
    if (!pub.waitForStarted(10000))
        return false;
    pub.write(payload);
    pub.closeWriteChannel();
    return pub.waitForFinished(30000) && pub.exitCode() == 0;
}
