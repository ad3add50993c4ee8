#pragma once

#include "diagnostics/LineCounters.h"
#include "exchange/ExchangeRecord.h"
#include "telemetry/LineState.h"
#include "telemetry/MqttConfig.h"
#include "telemetry/Outbox.h"
#include "telemetry/PublishStatus.h"
#include "telemetry/SendWindow.h"
#include "telemetry/sparkplug/EdgeNode.h"

#include <QObject>
#include <QTimer>

#include <MQTTAsync.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// The publisher's side on its own thread: the outbox, the Paho client and
// what is in flight. Paho's callbacks come on Paho's threads and are handed
// to this thread; nothing here is touched from anywhere else.
class PublishLink : public QObject, private MqttSender {
    Q_OBJECT

public:
    PublishLink(MqttConfig config, QString folder, int summaryMs, int firstRetryMs, int lastRetryMs, int countsMs);
    ~PublishLink() override;

    void Start(const QStringList& configProblems);
    void Stop();
    void Take(const ExchangeRecord& record);
    void TakeAlarms(std::uint8_t station, const QDateTime& time, const QString& active);
    // The history's head in its text form, retained, as the file beside history.db holds it.
    void TakeHistoryHead(const QByteArray& head);
    void TakeLine(const LineState& state, const QDateTime& time);

signals:
    void StatusChanged(const PublishStatus& status);

private:
    struct Station {
        LineCounters counts;
        std::optional<double> lastResponseMs;
    };
    struct SendContext {
        PublishLink* link;
        std::uint64_t token;
    };

    void Connect();
    void Connected(const QByteArray& uri);
    void ConnectFailed(int code, const QString& message);
    QString ConnectFailure(const QString& message) const;
    void Lost();
    void RetryLater();
    bool Send(const OutboxEntry& entry, std::uint64_t token) override;
    void Acknowledged(std::uint64_t token);
    // online, or degraded while the outbox keeps messages in memory only.
    void SayStatus();
    // Sparkplug B: the messages of the edge node's session, sent ahead of what the outbox holds.
    void SendNow(const QList<SparkplugMessage>& messages);
    void Heard(const QString& topic, const QByteArray& payload);
    void Keep(const QString& topic, const QByteArray& payload, std::int64_t nowMs, bool retained = false);
    void Summarise();
    void Tell();
    // Tells at once what changed beyond the counts, else within a moment.
    void TellCounts();

    static void OnConnected(void* context, MQTTAsync_successData* data);
    static void OnConnectFailed(void* context, MQTTAsync_failureData* data);
    static void OnLost(void* context, char* cause);
    static int OnMessage(void* context, char* topic, int topicLength, MQTTAsync_message* message);
    static void OnSent(void* context, MQTTAsync_successData* data);
    static void OnSendFailed(void* context, MQTTAsync_failureData* data);
    static int OnSslError(const char* text, size_t length, void* context);

    // Says at a clean stop that nobody watches the alarms any longer.
    void ClearAlarms();

    MqttConfig config_;
    // Every broker in the client's terms, the first first; Paho tries them in
    // turn on each connection and stays on the one it reaches.
    QList<QByteArray> brokerUris_;
    std::vector<char*> brokerUriList_;
    QByteArray clientId_;
    QByteArray statusTopic_;
    QByteArray username_;
    QByteArray caFile_;
    QByteArray certFile_;
    QByteArray keyFile_;
    Outbox outbox_;
    SendWindow window_;
    std::unique_ptr<EdgeNode> sparkplug_; // format=sparkplug only
    QByteArray willTopic_;
    QByteArray will_;
    MQTTAsync client_ = nullptr;
    QTimer* retry_;
    QTimer* summary_;
    QTimer* housekeeping_;
    QTimer* countsTell_;
    QTimer* groupCommit_;
    int firstRetryMs_;
    int lastRetryMs_;
    int retryMs_;
    bool connected_ = false;
    bool connecting_ = false;
    bool saidDurable_ = true;
    std::map<std::uint8_t, Station> stations_;
    std::set<std::uint8_t> alarmStations_; // whose alarm state is retained on the broker
    std::atomic<bool> sslFailed_{false};
    PublishStatus status_;
    std::pair<bool, QString> told_; // connected and the last error, as last told
};
