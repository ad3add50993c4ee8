/*
 * Builds the topics and payload bytes of the telemetry messages. Readings and line summaries come
 * as JSON or as Influx line protocol, chosen by config.format, while port and alarm payloads are
 * JSON in either case. The helpers at the top do the escaping and number formatting for both
 * formats. No numbering is kept between calls: the caller passes in the epoch and seq that the
 * message is to carry.
 */
#include "telemetry/Payloads.h"

#include "acquisition/DoData.h"
#include "codec/ReadingText.h"
#include "diagnostics/VerdictTable.h"
#include "shared/IsoLocalTime.h"

#include <QStringList>

namespace {

QString Number(double v)
{
    // Fifteen significant digits are what a double holds for certain in decimal: 0.1 stays 0.1,
    // where 17 digits would give 0.10000000000000001. Trailing zeros fall away, so 12.50 becomes
    // 12.5.
    return QString::number(v, 'g', 15);
}

// The value the tile shows, as a number.
double ShownValue(std::uint16_t raw)
{
    return ReadingTextWithDot(raw).toDouble();
}

QString JsonString(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

// Line protocol: tags escape commas, spaces and equals signs.
QString Tag(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' ') || c == QLatin1Char('=') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Starts with a comma because it is joined straight to the measurement name, as in
// vx2810_line,bench=A,station=2.
QString Tags(const MqttConfig& config, std::uint8_t station)
{
    return QStringLiteral(",bench=%1,station=%2").arg(Tag(config.bench)).arg(station);
}

QString Nanoseconds(const QDateTime& time)
{
    // The zeros are added as text, with no multiplication that could overflow: 1700000000123 ms
    // becomes 1700000000123000000.
    return QString::number(time.toMSecsSinceEpoch()) + QStringLiteral("000000");
}

// Every payload opens with its numbering, so that a consumer finds it in one place.
QString JsonNumber(MessageNumber number)
{
    // The object is left open: the caller adds its fields, each led by a comma, and the closing
    // brace.
    return QStringLiteral("{\"epoch\":%1,\"seq\":%2").arg(number.epoch).arg(number.seq);
}

// The trailing i makes the fields integers. Without it Influx stores floats, which cannot tell
// neighbouring numbers apart above 2^53.
QString InfluxNumber(MessageNumber number)
{
    return QStringLiteral("epoch=%1i,seq=%2i").arg(number.epoch).arg(number.seq);
}

} // namespace

QString StatusTopic(const MqttConfig& config)
{
    return config.prefix + QStringLiteral("/status");
}

QString ReadingTopic(const MqttConfig& config, std::uint8_t station)
{
    return QStringLiteral("%1/%2/reading").arg(config.prefix).arg(station);
}

QString LineTopic(const MqttConfig& config, std::uint8_t station)
{
    return QStringLiteral("%1/%2/line").arg(config.prefix).arg(station);
}

QString AlarmTopic(const MqttConfig& config, std::uint8_t station)
{
    return QStringLiteral("%1/%2/alarm").arg(config.prefix).arg(station);
}

QString HistoryHeadTopic(const MqttConfig& config)
{
    return config.prefix + QStringLiteral("/history/head");
}

QString PortTopic(const MqttConfig& config)
{
    return config.prefix + QStringLiteral("/port");
}

QString StationStateName(StationState state)
{
    // Words of the payload, in the order of StationState.
    static const QStringList names = {QStringLiteral("answering"), QStringLiteral("silent"), QStringLiteral("dead")};
    // value() checks the index: a state without a word in the list gives an empty string instead
    // of a read past the end.
    return names.value(static_cast<qsizetype>(state));
}

QByteArray PortPayload(MessageNumber number, const QDateTime& time, const LineState& state)
{
    static const QString open = QStringLiteral("open");
    static const QString gone = QStringLiteral("gone");
    QStringList stations;
    // The address is quoted because JSON allows only strings as keys. Without stations the object
    // is empty.
    for (const auto& [address, station] : state.stations)
        stations << QStringLiteral("\"%1\":\"%2\"").arg(address).arg(StationStateName(station));
    return (JsonNumber(number) + QStringLiteral(",\"time\":%1,\"port\":\"%2\",\"stations\":{%3}}"))
        .arg(JsonString(IsoLocalTime(time)), state.portOpen ? open : gone, stations.join(u','))
        .toUtf8();
}

QByteArray AlarmPayload(MessageNumber number, const QDateTime& time, std::uint8_t station, const QString& active)
{
    // "ch2:high;ch4:stale" becomes two array elements. Skipping empty parts makes an empty active
    // an empty array, not an array with one empty name.
    QStringList names;
    for (const QString& name : active.split(u';', Qt::SkipEmptyParts))
        names << JsonString(name);
    // The names go in last: a percent sign with a digit in one of them would be taken for a place
    // marker by a later arg.
    return (JsonNumber(number) + QStringLiteral(",\"time\":%1,\"station\":%2,\"active\":[%3]}"))
        .arg(JsonString(IsoLocalTime(time)))
        .arg(station)
        .arg(names.join(u','))
        .toUtf8();
}

std::optional<QByteArray> ReadingPayload(const MqttConfig& config, MessageNumber number, const ExchangeRecord& record)
{
    if (record.kind != ExchangeKind::MeasurementPoll)
        return std::nullopt;
    // One table says what a verdict lets through: channels only from a good
    // reply, registers only from a frame that came whole and checked.
    const VerdictRow& row = RowOf(record.verdict.kind);
    // Two gates in a row: a checked frame gives raw its registers, and the channels are then taken
    // from raw. A frame that is whole but whose verdict withholds the values still shows its
    // registers, with the channels empty.
    const TileRegisters raw = row.frameChecked ? TileRegistersOf(record.registers) : TileRegisters{};
    const TileRegisters registers = row.valuesRead ? raw : TileRegisters{};
    std::optional<double> responseMs;
    if (record.responseMicros)
        responseMs = static_cast<double>(*record.responseMicros) / 1000.0;
    const QString verdict = VerdictCode(record.verdict);
    if (config.format == PayloadFormat::Influx) {
        QStringList fields;
        fields << InfluxNumber(number);
        // Line protocol has no null, so a missing value leaves its field out. The fields count
        // from 1: index 0 gives ch1 and raw1.
        for (std::size_t k = 0; k < raw.size(); ++k) {
            if (const auto& v = registers[k])
                fields << QStringLiteral("ch%1=%2").arg(k + 1).arg(Number(ShownValue(*v)));
            if (const auto& v = raw[k])
                fields << QStringLiteral("raw%1=%2i").arg(k + 1).arg(*v);
        }
        fields << QStringLiteral("verdict=\"%1\"").arg(verdict);
        if (responseMs)
            fields << QStringLiteral("response_ms=%1").arg(Number(*responseMs));
        // The two bare spaces part tags from fields and fields from the time, so no other
        // unescaped space may get in between.
        return (QStringLiteral("vx2810_reading") + Tags(config, record.station) + QLatin1Char(' ') +
                fields.join(QLatin1Char(',')) + QLatin1Char(' ') + Nanoseconds(record.ended))
            .toUtf8();
    }
    // Missing values become null here, so that each position keeps its channel: the second element
    // is channel 2 even when the first has no value.
    QStringList ch;
    QStringList rawCells;
    for (const auto& v : registers)
        ch << (v ? Number(ShownValue(*v)) : QStringLiteral("null"));
    for (const auto& v : raw)
        rawCells << (v ? QString::number(*v) : QStringLiteral("null"));
    QString json = JsonNumber(number) + QStringLiteral(",\"time\":%1,\"station\":%2,\"ch\":[%3],\"raw\":[%4],\"verdict\":%5")
                       .arg(JsonString(IsoLocalTime(record.ended)))
                       .arg(record.station)
                       .arg(ch.join(QLatin1Char(',')), rawCells.join(QLatin1Char(',')), JsonString(verdict));
    if (responseMs)
        json += QStringLiteral(",\"response_ms\":%1").arg(Number(*responseMs));
    return (json + QLatin1Char('}')).toUtf8();
}

QByteArray LinePayload(const MqttConfig& config, MessageNumber number, const LineSummary& s)
{
    if (config.format == PayloadFormat::Influx) {
        // The arg calls bind to the literal just before them, not to the joined text, so a percent
        // sign in the bench name is not taken for a place marker.
        QString line = QStringLiteral("vx2810_line") + Tags(config, s.station) + QLatin1Char(' ') + InfluxNumber(number) +
                       QStringLiteral(",requests=%1i,good=%2i,no_reply=%3i,check_errors=%4i,exceptions=%5i,"
                                      "incomplete=%6i,late=%7i,other=%8i")
                           .arg(s.requests)
                           .arg(s.good)
                           .arg(s.noReply)
                           .arg(s.checkErrors)
                           .arg(s.exceptions)
                           .arg(s.incomplete)
                           .arg(s.late)
                           .arg(s.other) +
                       QStringLiteral(",dropped=%1i").arg(s.dropped);
        if (s.lastResponseMs)
            line += QStringLiteral(",last_response_ms=%1").arg(Number(*s.lastResponseMs));
        return (line + QLatin1Char(' ') + Nanoseconds(s.time)).toUtf8();
    }
    QString json = JsonNumber(number) +
                   QStringLiteral(",\"time\":%1,\"station\":%2,\"requests\":%3,\"good\":%4,\"no_reply\":%5,"
                                  "\"check_errors\":%6,\"exceptions\":%7,\"incomplete\":%8")
                       .arg(JsonString(IsoLocalTime(s.time)))
                       .arg(s.station)
                       .arg(s.requests)
                       .arg(s.good)
                       .arg(s.noReply)
                       .arg(s.checkErrors)
                       .arg(s.exceptions)
                       .arg(s.incomplete) +
                   QStringLiteral(",\"late\":%1,\"other\":%2,\"dropped\":%3").arg(s.late).arg(s.other).arg(s.dropped);
    // Left out rather than null while no response time is known, as in the Influx line.
    if (s.lastResponseMs)
        json += QStringLiteral(",\"last_response_ms\":%1").arg(Number(*s.lastResponseMs));
    return (json + QLatin1Char('}')).toUtf8();
}
