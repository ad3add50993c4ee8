#pragma once

#include "diagnostics/LineCounters.h"
#include "exchange/ExchangeRecord.h"
#include "telemetry/sparkplug/SparkplugPayloads.h"
#include "telemetry/sparkplug/SparkplugTopics.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>

struct SparkplugMessage {
    QString topic;
    QByteArray payload;
};

// The bench as a Sparkplug B edge node, each station a device: which births
// and deaths are due, the seq of each message of a session, the bdSeq of each
// connection. Knows nothing of MQTT: the link sends births at once and keeps
// the rest in the outbox, which sends them through Outgoing. Used from one thread.
class EdgeNode {
public:
    // bdSeqPath keeps the last bdSeq, so that a new run never reuses the one of
    // a will the broker may still send for the run before.
    EdgeNode(SparkplugNames names, QString bdSeqPath);

    const SparkplugNames& Names() const { return names_; }
    // Reads the last bdSeq; a problem names a file that cannot be read or written.
    QStringList Open();

    // Before each connect: the next bdSeq (0..255), which the will and the births carry.
    QStringList NewConnection();
    std::uint8_t BdSeq() const { return bdSeq_; }
    QString WillTopic() const;
    QByteArray Will(std::int64_t nowMs) const;
    // NCMD, and the primary host's STATE when there is one.
    QStringList Subscriptions() const;

    // Data may flow: born in this connection and the primary host online.
    bool Live() const { return born_; }
    // The births due on connecting, none while a primary host is to be waited for.
    // outboxSeq: the outbox's next seq, where this session's own entries start.
    QList<SparkplugMessage> Connected(std::int64_t nowMs, std::uint64_t outboxSeq);
    void Lost();

    struct Heard {
        QList<SparkplugMessage> births; // to send now, before anything held
        QStringList problems;           // for the operator
    };
    // A message on a subscribed topic: a rebirth, or the primary host going on or offline.
    Heard Hear(const QString& topic, QByteArrayView payload, std::int64_t nowMs, std::uint64_t outboxSeq);

    // What an exchange's record makes for the outbox: a DBIRTH when a station first
    // answers, comes back or its units are read anew, a DDATA, a DDEATH when it has
    // just gone dead.
    QList<SparkplugMessage> Take(const ExchangeRecord& record);
    SparkplugMessage Summary(std::int64_t nowMs);
    void SetDropped(std::uint64_t dropped) { dropped_ = dropped; }

    // The bytes an outbox entry is sent as, with the session's next seq; none for a
    // birth or death of an earlier session (the births of this one tell the present).
    // An entry outside the Sparkplug B namespace goes as it is.
    std::optional<QByteArray> Outgoing(const QString& topic, const QByteArray& payload, std::uint64_t outboxSeq);

private:
    struct Device {
        bool alive = false;
        int misses = 0;
        DeviceReading last;
        ChannelUnits units;
    };

    QList<SparkplugMessage> Births(std::int64_t nowMs, std::uint64_t outboxSeq);
    NodeFigures Figures() const;
    std::uint8_t NextSeq();

    SparkplugNames names_;
    QString bdSeqPath_;
    std::optional<std::uint8_t> lastBdSeq_;
    std::uint8_t bdSeq_ = 0;
    std::uint8_t seq_ = 0;
    bool connected_ = false;
    bool hostOnline_ = false;
    std::uint64_t hostTimestamp_ = 0;
    bool born_ = false;
    std::uint64_t sessionStart_ = 0; // outbox seq of this session's first entry
    LineCounters line_;
    std::uint64_t dropped_ = 0;
    std::map<std::uint8_t, Device> devices_;
};
