/*
 * Turns the raw bytes of a host's messages into checked values, with refusals returned as text for
 * the operator. ReadNodeCommand judges each metric of a protobuf payload by itself, so one command
 * may yield both a rebirth and problems. ReadHostState takes its JSON whole or not at all.
 */
#include "telemetry/sparkplug/HostMessages.h"

#include "SparkplugPayload.pb.h"
#include "telemetry/sparkplug/SparkplugPayloads.h"
#include "texts/SparkplugTexts.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>

NodeCommand ReadNodeCommand(QByteArrayView bytes)
{
    NodeCommand command;
    // Exactly 65536 bytes still pass. The limit also keeps the size within int for the cast below.
    if (bytes.size() > MaxHostMessage) {
        command.problems << SparkplugTexts::TooLarge().arg(MaxHostMessage);
        return command;
    }
    vx::sparkplug::Payload payload;
    if (!payload.ParseFromArray(bytes.data(), int(bytes.size()))) {
        command.problems << SparkplugTexts::NotPayload();
        return command;
    }
    for (const auto& metric : payload.metrics()) {
        const QString name = QString::fromStdString(metric.name());
        if (name != QLatin1String(RebirthMetric)) {
            // The name comes from the sender, so only its first 100 characters go into the
            // operator's text.
            command.problems << SparkplugTexts::UnknownCommand().arg(name.left(100));
            continue;
        }
        // A host may leave the datatype out of a command: the value's own kind decides.
        const bool typeFits = !metric.has_datatype() || metric.datatype() == SparkplugType::Boolean;
        if (!typeFits || !metric.has_boolean_value() || metric.is_null()) {
            command.problems << SparkplugTexts::RebirthNotBoolean();
            continue;
        }
        // One true is enough: a later rebirth metric with false does not take it back.
        command.rebirth = command.rebirth || metric.boolean_value();
    }
    return command;
}

HostStateRead ReadHostState(QByteArrayView bytes)
{
    if (bytes.size() > MaxHostMessage)
        return {std::nullopt, SparkplugTexts::TooLarge().arg(MaxHostMessage)};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    const QJsonObject object = document.object();
    const QJsonValue online = object.value(QStringLiteral("online"));
    const QJsonValue timestamp = object.value(QStringLiteral("timestamp"));
    // Milliseconds as a JSON number: whole, not negative, within a double's exact integers.
    constexpr double exact = double(std::uint64_t(1) << 53);
    const double ms = timestamp.toDouble(-1);
    // The range is tested before the cast, since converting a negative or too large double to an
    // unsigned integer is undefined. The last comparison refuses fractions: 1.5 becomes 1, which
    // is not equal to 1.5.
    if (error.error != QJsonParseError::NoError || !document.isObject() || !online.isBool() || !timestamp.isDouble() ||
        ms < 0 || ms > exact || ms != double(std::uint64_t(ms)))
        return {std::nullopt, SparkplugTexts::BadHostState()};
    return {HostState{online.toBool(), std::uint64_t(ms)}, {}};
}
