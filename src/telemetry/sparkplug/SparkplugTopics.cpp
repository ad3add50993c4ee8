/*
 * Composes the Sparkplug topics and recognises them again. NodeType and DeviceType give the type
 * words, and IsDeviceStateTopic compares with the same words DeviceTopic writes, so building and
 * recognising agree.
 */
#include "telemetry/sparkplug/SparkplugTopics.h"

namespace {

const QString Namespace = QStringLiteral("spBv1.0");

QString NodeType(NodeMessage type)
{
    switch (type) {
    case NodeMessage::Birth: return QStringLiteral("NBIRTH");
    case NodeMessage::Death: return QStringLiteral("NDEATH");
    case NodeMessage::Data: return QStringLiteral("NDATA");
    case NodeMessage::Command: return QStringLiteral("NCMD");
    }
    // Reached only by a value outside the enumeration, which gets an empty type.
    return {};
}

QString DeviceType(DeviceMessage type)
{
    switch (type) {
    case DeviceMessage::Birth: return QStringLiteral("DBIRTH");
    case DeviceMessage::Death: return QStringLiteral("DDEATH");
    case DeviceMessage::Data: return QStringLiteral("DDATA");
    }
    return {};
}

} // namespace

QString DeviceName(std::uint8_t station)
{
    return QStringLiteral("station%1").arg(station);
}

QString NodeTopic(const SparkplugNames& names, NodeMessage type)
{
    // One arg call fills all the places in a single pass, so a group or node name containing "%3"
    // is not itself replaced.
    return QStringLiteral("%1/%2/%3/%4").arg(Namespace, names.group, NodeType(type), names.node);
}

QString DeviceTopic(const SparkplugNames& names, DeviceMessage type, std::uint8_t station)
{
    return QStringLiteral("%1/%2/%3/%4/%5").arg(Namespace, names.group, DeviceType(type), names.node, DeviceName(station));
}

QString HostStateTopic(const SparkplugNames& names)
{
    return QStringLiteral("%1/STATE/%2").arg(Namespace, names.primaryHost);
}

bool IsSparkplugTopic(const QString& topic)
{
    // The slash is part of the test, so that a longer first segment such as "spBv1.0x" does not
    // match.
    return topic.startsWith(Namespace + QLatin1Char('/'));
}

bool IsDeviceStateTopic(const QString& topic)
{
    // Sections count from 0, so 2 is the type. This holds only while the group name contains no
    // slash.
    const QString type = topic.section(QLatin1Char('/'), 2, 2);
    return type == DeviceType(DeviceMessage::Birth) || type == DeviceType(DeviceMessage::Death);
}
