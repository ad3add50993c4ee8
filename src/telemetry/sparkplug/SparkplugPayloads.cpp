/*
 * Builds the protobuf payloads of the node and its stations, and adds the seq to finished ones. A
 * poll's record becomes a DeviceReading, which DevicePayload lays out for birth and data alike;
 * node births and data likewise share AddNodeFigures, so the names a birth announces are those the
 * data use. Payloads are serialized without a seq, because they may wait in the outbox; Sequenced
 * adds it to the bytes on sending.
 */
#include "telemetry/sparkplug/SparkplugPayloads.h"

#include "SparkplugPayload.pb.h"
#include "diagnostics/VerdictTable.h"

#include <string>

namespace {

using Metric = vx::sparkplug::Payload::Metric;
using Payload = vx::sparkplug::Payload;

std::string Utf8(const QString& s)
{
    const QByteArray bytes = s.toUtf8();
    return {bytes.constData(), std::size_t(bytes.size())};
}

QByteArray Serialized(const Payload& payload)
{
    // Sized by ByteSizeLong beforehand, so the array need not be cleared: serializing fills it.
    QByteArray bytes(qsizetype(payload.ByteSizeLong()), Qt::Uninitialized);
    payload.SerializeToArray(bytes.data(), int(bytes.size()));
    return bytes;
}

// The metric returned belongs to payload and is valid only as long as it; the caller still has to
// set a value or mark it null.
Metric* Add(Payload& payload, const char* name, std::uint32_t type, std::uint64_t timeMs)
{
    Metric* metric = payload.add_metrics();
    metric->set_name(name);
    metric->set_datatype(type);
    metric->set_timestamp(timeMs);
    return metric;
}

void AddCount(Payload& payload, const char* name, std::uint64_t value, std::uint64_t timeMs)
{
    Add(payload, name, SparkplugType::UInt64, timeMs)->set_long_value(value);
}

// Keys and values are two parallel lists matched by position, so one of each must be added
// together.
void AddProperty(Metric& metric, const char* key, std::uint32_t type, auto set)
{
    auto* properties = metric.mutable_properties();
    properties->add_keys(key);
    auto* value = properties->add_values();
    value->set_type(type);
    set(*value);
}

void AddNodeFigures(Payload& payload, const NodeFigures& f, std::uint64_t timeMs)
{
    AddCount(payload, "Line/Requests", f.line.requests, timeMs);
    AddCount(payload, "Line/Good", f.line.good, timeMs);
    AddCount(payload, "Line/No Reply", f.line.noReply, timeMs);
    AddCount(payload, "Line/Check Errors", f.line.checkErrors, timeMs);
    AddCount(payload, "Line/Exceptions", f.line.exceptions, timeMs);
    AddCount(payload, "Line/Incomplete", f.line.incomplete, timeMs);
    AddCount(payload, "Line/Late", f.line.late, timeMs);
    AddCount(payload, "Line/Other", f.line.other, timeMs);
    AddCount(payload, "Outbox/Dropped", f.dropped, timeMs);
}

// Indexed by the same k as the reading's registers and the units, so a further channel needs an
// entry in all three.
constexpr const char* ChannelNames[] = {"ch1", "ch2", "ch3", "ch4"};

// The channels, the verdict and the response time of reading; units given only in a birth.
Payload DevicePayload(const DeviceReading& reading, const ChannelUnits* units)
{
    Payload payload;
    const auto timeMs = std::uint64_t(reading.timeMs);
    payload.set_timestamp(timeMs);
    for (std::size_t k = 0; k < reading.registers.size(); ++k) {
        Metric* metric = Add(payload, ChannelNames[k], SparkplugType::Double, timeMs);
        if (const auto& raw = reading.registers[k]) {
            // The tile's reading: raw / 100, correctly rounded as the text "12.34" is.
            metric->set_double_value(double(*raw) / 100.0);
        } else {
            metric->set_is_null(true);
            AddProperty(*metric, "Quality", SparkplugType::Int32,
                        [](auto& v) { v.set_int_value(std::uint32_t(QualityBad)); });
        }
        // Three conditions for a unit: the payload is a birth, the channel's code has been read,
        // and the code has a known unit. A channel whose value is null can still carry its unit.
        if (units && (*units)[k]) {
            if (const std::optional<QString> unit = EngineeringUnit(*(*units)[k]))
                AddProperty(*metric, "engUnit", SparkplugType::String,
                            [&unit](auto& v) { v.set_string_value(Utf8(*unit)); });
        }
    }
    Metric* verdict = Add(payload, "verdict", SparkplugType::String, timeMs);
    // An absent verdict or response time is sent as a null metric, not left out, so the set of
    // metrics stays the same from payload to payload.
    if (reading.verdict.isEmpty())
        verdict->set_is_null(true);
    else
        verdict->set_string_value(Utf8(reading.verdict));
    Metric* response = Add(payload, "response_ms", SparkplugType::Double, timeMs);
    if (reading.responseMs)
        response->set_double_value(*reading.responseMs);
    else
        response->set_is_null(true);
    return payload;
}

} // namespace

std::optional<DeviceReading> DeviceReadingOf(const ExchangeRecord& record)
{
    // Only measurement polls give a reading; EdgeNode::Take relies on the empty result to pass
    // over other exchanges.
    if (record.kind != ExchangeKind::MeasurementPoll)
        return std::nullopt;
    DeviceReading reading;
    reading.timeMs = record.ended.toMSecsSinceEpoch();
    // As every payload: the channels only where the verdict says they are what the station measured.
    if (RowOf(record.verdict.kind).valuesRead)
        reading.registers = TileRegistersOf(record.registers);
    reading.verdict = VerdictCode(record.verdict);
    // Microseconds to milliseconds with the fraction kept: 12345 becomes 12.345. Without a
    // measured time the field stays empty and is sent as null.
    if (record.responseMicros)
        reading.responseMs = double(*record.responseMicros) / 1000.0;
    return reading;
}

std::optional<QString> EngineeringUnit(int code)
{
    // 0 temperature, 1 humidity, 2 lux, 3 ppm, 4 V, 5 mA.
    switch (code) {
    case 0: return QStringLiteral("°C");
    case 1: return QStringLiteral("%RH");
    case 2: return QStringLiteral("lux");
    case 3: return QStringLiteral("ppm");
    case 4: return QStringLiteral("V");
    case 5: return QStringLiteral("mA");
    default: return std::nullopt;
    }
}

QByteArray NodeBirthPayload(const NodeFigures& figures, std::int64_t nowMs)
{
    Payload payload;
    const auto timeMs = std::uint64_t(nowMs);
    payload.set_timestamp(timeMs);
    // The same bdSeq as in the will of this connection, by which a host matches a death to its
    // birth.
    Add(payload, "bdSeq", SparkplugType::Int64, timeMs)->set_long_value(figures.bdSeq);
    // The birth announces the rebirth control with false; a host asks for a rebirth by writing
    // true to the same name.
    Add(payload, RebirthMetric, SparkplugType::Boolean, timeMs)->set_boolean_value(false);
    Add(payload, "Properties/Software Version", SparkplugType::String, timeMs)->set_string_value(VX_VERSION);
    AddNodeFigures(payload, figures, timeMs);
    return Serialized(payload);
}

QByteArray NodeDataPayload(const NodeFigures& figures, std::int64_t nowMs)
{
    Payload payload;
    payload.set_timestamp(std::uint64_t(nowMs));
    AddNodeFigures(payload, figures, std::uint64_t(nowMs));
    return Serialized(payload);
}

// Serves as the will, which the broker sends by itself, so it is complete as built here and gets
// no seq.
QByteArray NodeDeathPayload(std::uint8_t bdSeq, std::int64_t nowMs)
{
    Payload payload;
    payload.set_timestamp(std::uint64_t(nowMs));
    Add(payload, "bdSeq", SparkplugType::Int64, std::uint64_t(nowMs))->set_long_value(bdSeq);
    return Serialized(payload);
}

QByteArray DeviceBirthPayload(const DeviceReading& reading, const ChannelUnits& units)
{
    return Serialized(DevicePayload(reading, &units));
}

QByteArray DeviceDataPayload(const DeviceReading& reading)
{
    // No units are passed: they go out with births only, and EdgeNode::Take makes a new birth when
    // they change.
    return Serialized(DevicePayload(reading, nullptr));
}

QByteArray DeviceDeathPayload(std::int64_t nowMs)
{
    Payload payload;
    payload.set_timestamp(std::uint64_t(nowMs));
    return Serialized(payload);
}

QByteArray Sequenced(const QByteArray& payload, std::uint8_t seq, bool historical)
{
    // Marking each metric means changing the inside of the payload, so this case has to decode and
    // serialize it again.
    if (historical) {
        Payload parsed;
        if (parsed.ParseFromArray(payload.constData(), int(payload.size()))) {
            for (Metric& metric : *parsed.mutable_metrics())
                metric.set_is_historical(true);
            parsed.set_seq(seq);
            return Serialized(parsed);
        }
    }
    // A field given again after the others is read as if it stood among them:
    // seq (field 3, a varint) is appended to the bytes without decoding them.
    QByteArray out = payload;
    // The field's tag: number 3 shifted left by three bits, plus wire type 0 for a varint, is 24
    // or 0x18.
    out.append(char(0x18));
    if (seq < 0x80) {
        out.append(char(seq));
    } else {
        // A varint holds seven bits per byte, lowest first, the top bit saying that more follow.
        // For seq 200 the low bits are 72, sent as 0xC8, and 200 >> 7 gives 1. Two bytes suffice
        // for the largest seq, 255.
        out.append(char(0x80 | (seq & 0x7F)));
        out.append(char(seq >> 7));
    }
    return out;
}
