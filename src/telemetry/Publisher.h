#pragma once

#include "exchange/ExchangeRecord.h"
#include "telemetry/LineState.h"
#include "telemetry/MqttConfig.h"
#include "telemetry/PublishStatus.h"

#include <QObject>
#include <QThread>

class PublishLink;

// Publishes every measurement poll's reading and each station's line
// summary to the broker mqtt.ini names, through the outbox in the folder's
// outbox/. All of it runs on a thread of its own: Take returns at once and
// the poll never waits for the disk or the network.
class Publisher : public QObject {
    Q_OBJECT

public:
    struct Timing {
        int summaryMs = 10000;
        int firstRetryMs = 1000;
        int lastRetryMs = 60000;
        // How long a change of the counts alone may wait to be told: each
        // telling wakes the thread that owns the publisher.
        int countsMs = 500;
    };

    // config: none leaves publishing off (Status says so, Take does nothing).
    Publisher(const MqttConfigResult& config, const QString& folder, Timing timing, QObject* parent = nullptr);
    Publisher(const MqttConfigResult& config, const QString& folder, QObject* parent = nullptr);
    // Says offline to the broker, lets the connection go, keeps the outbox.
    ~Publisher() override;

    bool IsOn() const { return link_ != nullptr; }
    // format=sparkplug: the stations' parameters are wanted for their births.
    bool IsSparkplug() const { return sparkplug_; }
    const PublishStatus& Status() const { return status_; }

public slots:
    void Take(const ExchangeRecord& record);
    // The alarms active at station after a transition ("ch2:high;ch4:stale", empty when none).
    void TakeAlarms(std::uint8_t station, const QDateTime& time, const QString& active);
    // The history's head after rows reached history.db, published retained.
    void TakeHistoryHead(const QByteArray& head);
    // The port and its stations after a change, kept retained on the port topic.
    void TakeLine(const LineState& state, const QDateTime& time);

signals:
    void StatusChanged(const PublishStatus& status);
    void SendRecord(const ExchangeRecord& record);
    void SendAlarms(std::uint8_t station, const QDateTime& time, const QString& active);
    void SendHistoryHead(const QByteArray& head);
    void SendLine(const LineState& state, const QDateTime& time);

private:
    QThread thread_;
    PublishLink* link_ = nullptr;
    bool sparkplug_ = false;
    PublishStatus status_;
};
