#pragma once

#include "exchange/ExchangeRecord.h"
#include "telemetry/LineState.h"
#include "telemetry/MqttConfig.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// Which message of which numbering: seq counts up within an epoch, and the
// epoch rises whenever the count could not go on (a consumer drops
// duplicates by bench, epoch and seq).
struct MessageNumber {
    std::uint64_t epoch = 0;
    std::uint64_t seq = 0;
};

// What one station's line summary tells: the status bar's counts for its
// polls since the start and the last response time.
struct LineSummary {
    QDateTime time;
    std::uint8_t station = 0;
    std::uint64_t requests = 0;
    std::uint64_t good = 0;
    std::uint64_t noReply = 0;
    std::uint64_t checkErrors = 0;
    std::uint64_t exceptions = 0;
    std::uint64_t incomplete = 0;
    std::uint64_t late = 0;
    std::uint64_t other = 0; // other station, other function, extra bytes
    std::optional<double> lastResponseMs;
    std::uint64_t dropped = 0; // readings the outbox had to drop, since it was made
};

QString StatusTopic(const MqttConfig& config);
QString ReadingTopic(const MqttConfig& config, std::uint8_t station);
QString LineTopic(const MqttConfig& config, std::uint8_t station);
QString AlarmTopic(const MqttConfig& config, std::uint8_t station);
// The history's head, retained: <prefix>/history/head.
QString HistoryHeadTopic(const MqttConfig& config);
QString PortTopic(const MqttConfig& config);

// A measurement poll's reading, built from its record; none for other
// exchanges. Channels only from a good reply (null otherwise), registers only
// from a whole and checked frame.
std::optional<QByteArray> ReadingPayload(const MqttConfig& config, MessageNumber number, const ExchangeRecord& record);
QByteArray LinePayload(const MqttConfig& config, MessageNumber number, const LineSummary& summary);
// The alarms active at a station after a transition, as JSON whatever the
// format (a retained state, not a series): active is "ch2:high;ch4:stale" or empty.
QByteArray AlarmPayload(MessageNumber number, const QDateTime& time, std::uint8_t station, const QString& active);
// The port and its stations, as JSON whatever the format (a retained state):
// {"epoch":1798853000,"seq":1,"time":"…","port":"gone","stations":{"2":"answering","5":"dead"}}.
QByteArray PortPayload(MessageNumber number, const QDateTime& time, const LineState& state);
