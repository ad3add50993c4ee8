/*
 * Decides which Sparkplug messages are due and numbers them, holding the state of the connection,
 * the primary host and the stations. Open comes first; NewConnection must precede Will for each
 * connection, as it sets the bdSeq the will carries. Births, whether from connecting, a rebirth
 * command or the host coming online, restart the session and are numbered at once. Take and
 * Summary make messages without a seq, which Outgoing adds when the outbox sends them, so the
 * numbers follow the order of sending.
 */
#include "telemetry/sparkplug/EdgeNode.h"

#include "bus/StationSchedule.h"
#include "parameters/RegisterMap.h"
#include "telemetry/sparkplug/HostMessages.h"
#include "texts/SparkplugTexts.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr int UnitOffset = 6;

// The unit code as the parameter page reads it: signed, turning at 35000.
int UnitCode(std::uint16_t v)
{
    return v < 35000 ? int(v) : int(v) - 65535;
}

// The unit codes a parameter read of record brings, by channel.
ChannelUnits UnitsRead(const ExchangeRecord& record, ChannelUnits units)
{
    for (int k = 0; k < ChannelCount; ++k) {
        // Index of the channel's unit register within this record: for a channel starting at
        // register 20 and a read starting at 16, 20 + 6 - 16 = 10. It is negative when the read
        // starts beyond that register; a channel outside the read keeps the unit passed in.
        const int at = int(ChannelFirstRegister(k)) + UnitOffset - int(record.firstRegister);
        if (at >= 0 && at < record.registers.size())
            units[std::size_t(k)] = UnitCode(record.registers[at]);
    }
    return units;
}

} // namespace

EdgeNode::EdgeNode(SparkplugNames names, QString bdSeqPath) : names_(std::move(names)), bdSeqPath_(std::move(bdSeqPath))
{
}

QStringList EdgeNode::Open()
{
    QFile file(bdSeqPath_);
    // A missing file is no problem: lastBdSeq_ stays empty and the first connection gets 0.
    if (!file.exists())
        return {};
    bool ok = false;
    // trimmed() removes the newline NewConnection writes. If the file does not open, ok stays
    // false and the value is refused below.
    const int value = file.open(QIODevice::ReadOnly) ? file.read(16).trimmed().toInt(&ok) : -1;
    if (!ok || value < 0 || value > 255)
        return {SparkplugTexts::BdSeqUnreadable().arg(bdSeqPath_)};
    lastBdSeq_ = std::uint8_t(value);
    return {};
}

QStringList EdgeNode::NewConnection()
{
    // The cast wraps the count: after 255 comes 256, which is stored as 0.
    bdSeq_ = lastBdSeq_ ? std::uint8_t(*lastBdSeq_ + 1) : 0;
    // Advanced before the file is written, so the next connection of this run gets a new number
    // even if saving fails.
    lastBdSeq_ = bdSeq_;
    // QSaveFile replaces the old file only on commit, so an interrupted write leaves the previous
    // number readable.
    QSaveFile file(bdSeqPath_);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(bdSeq_) + '\n') < 0 || !file.commit())
        return {SparkplugTexts::BdSeqUnwritable().arg(bdSeqPath_)};
    return {};
}

QString EdgeNode::WillTopic() const
{
    return NodeTopic(names_, NodeMessage::Death);
}

QByteArray EdgeNode::Will(std::int64_t nowMs) const
{
    return NodeDeathPayload(bdSeq_, nowMs);
}

QStringList EdgeNode::Subscriptions() const
{
    QStringList topics{NodeTopic(names_, NodeMessage::Command)};
    if (!names_.primaryHost.isEmpty())
        topics << HostStateTopic(names_);
    return topics;
}

QList<SparkplugMessage> EdgeNode::Connected(std::int64_t nowMs, std::uint64_t outboxSeq)
{
    connected_ = true;
    born_ = false;
    // born_ stays false here; Hear makes the births once the host's STATE says online.
    if (!names_.primaryHost.isEmpty() && !hostOnline_)
        return {};
    return Births(nowMs, outboxSeq);
}

// hostTimestamp_ is kept across connections, so a STATE older than the last one accepted is still
// refused after reconnecting.
void EdgeNode::Lost()
{
    connected_ = false;
    born_ = false;
    // The host's retained STATE comes again with the next subscription.
    hostOnline_ = false;
}

EdgeNode::Heard EdgeNode::Hear(const QString& topic, QByteArrayView payload, std::int64_t nowMs,
                               std::uint64_t outboxSeq)
{
    Heard heard;
    if (topic == NodeTopic(names_, NodeMessage::Command)) {
        const NodeCommand command = ReadNodeCommand(payload);
        for (const QString& problem : command.problems)
            heard.problems << SparkplugTexts::CommandRefused().arg(problem);
        // While a primary host is awaited a rebirth is not answered; its coming online brings the
        // births anyway.
        if (command.rebirth && connected_ && (names_.primaryHost.isEmpty() || hostOnline_))
            heard.births = Births(nowMs, outboxSeq);
        return heard;
    }
    if (names_.primaryHost.isEmpty() || topic != HostStateTopic(names_))
        return heard;
    const HostStateRead read = ReadHostState(payload);
    if (!read.state) {
        heard.problems << SparkplugTexts::CommandRefused().arg(read.problem);
        return heard;
    }
    // A state older than the last one taken is a stale retained copy.
    if (read.state->timestampMs < hostTimestamp_)
        return heard;
    hostTimestamp_ = read.state->timestampMs;
    const bool wasOnline = hostOnline_;
    hostOnline_ = read.state->online;
    if (!hostOnline_)
        born_ = false; // held in the outbox until the host is back
    else if (!wasOnline && connected_)
        heard.births = Births(nowMs, outboxSeq);
    return heard;
}

QList<SparkplugMessage> EdgeNode::Births(std::int64_t nowMs, std::uint64_t outboxSeq)
{
    // The reset must precede the first NextSeq, as the node's birth has to carry seq 0. With two
    // stations alive their births take 1 and 2, in order of address, and the next outbox entry
    // gets 3.
    seq_ = 0;
    born_ = true;
    // Outbox entries numbered below this were queued before these births; Outgoing treats them as
    // belonging to an earlier session.
    sessionStart_ = outboxSeq;
    QList<SparkplugMessage> births;
    births.append({NodeTopic(names_, NodeMessage::Birth), Sequenced(NodeBirthPayload(Figures(), nowMs), NextSeq(), false)});
    for (const auto& [station, device] : devices_) {
        if (device.alive)
            births.append({DeviceTopic(names_, DeviceMessage::Birth, station),
                           Sequenced(DeviceBirthPayload(device.last, device.units), NextSeq(), false)});
    }
    return births;
}

QList<SparkplugMessage> EdgeNode::Take(const ExchangeRecord& record)
{
    if (record.kind == ExchangeKind::ParameterRead || record.kind == ExchangeKind::ParameterReadBack) {
        // Looked up with find so that a parameter read creates no device; only a measurement poll
        // does.
        const auto found = devices_.find(record.station);
        if (record.verdict.kind != VerdictKind::Good || found == devices_.end())
            return {};
        Device& device = found->second;
        const ChannelUnits units = UnitsRead(record, device.units);
        // Unchanged units need no new birth. Changed ones are stored even for a dead station,
        // whose next birth then carries them.
        if (units == device.units)
            return {};
        device.units = units;
        if (!device.alive)
            return {};
        return {{DeviceTopic(names_, DeviceMessage::Birth, record.station), DeviceBirthPayload(device.last, device.units)}};
    }
    const std::optional<DeviceReading> sample = DeviceReadingOf(record);
    if (!sample)
        return {};
    line_.Count(record.verdict);
    Device& device = devices_[record.station];
    // As the bus counts a station there: a whole reply from the station asked, good or not.
    const bool answered = IsComplete(record.verdict) && record.verdict.kind != VerdictKind::OtherStation;
    device.misses = answered ? 0 : device.misses + 1;
    // Clearing alive makes the death go out once, in place of this poll's data; further misses of
    // a dead station return nothing.
    if (device.alive && device.misses >= StationSchedule::MissesToDead) {
        device.alive = false;
        return {{DeviceTopic(names_, DeviceMessage::Death, record.station),
                 DeviceDeathPayload(sample->timeMs)}};
    }
    device.last = *sample;
    // last is already this poll's reading, so the birth carries current values and no separate
    // DDATA is needed. A complete reply with a bad verdict also brings a station to life.
    if (!device.alive) {
        if (!answered)
            return {};
        device.alive = true;
        return {{DeviceTopic(names_, DeviceMessage::Birth, record.station), DeviceBirthPayload(device.last, device.units)}};
    }
    return {{DeviceTopic(names_, DeviceMessage::Data, record.station), DeviceDataPayload(*sample)}};
}

SparkplugMessage EdgeNode::Summary(std::int64_t nowMs)
{
    return {NodeTopic(names_, NodeMessage::Data), NodeDataPayload(Figures(), nowMs)};
}

std::optional<QByteArray> EdgeNode::Outgoing(const QString& topic, const QByteArray& payload, std::uint64_t outboxSeq)
{
    if (!IsSparkplugTopic(topic))
        return payload; // an alarm, the port's state, the history's head: no seq of the session
    const bool earlier = outboxSeq < sessionStart_;
    // Dropped before NextSeq is called, so the host sees no gap in the seq.
    if (earlier && IsDeviceStateTopic(topic))
        return std::nullopt;
    return Sequenced(payload, NextSeq(), earlier);
}

NodeFigures EdgeNode::Figures() const
{
    NodeFigures figures;
    figures.bdSeq = bdSeq_;
    figures.line = line_;
    figures.dropped = dropped_;
    return figures;
}

std::uint8_t EdgeNode::NextSeq()
{
    return seq_++; // wraps from 255 to 0
}
