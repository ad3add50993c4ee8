#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The Sparkplug B topic namespace: spBv1.0/<group>/<type>/<edge node>[/<device>].
// The edge node is the bench, each station a device named "station<address>".
struct SparkplugNames {
    QString group;
    QString node;
    QString primaryHost; // empty: no primary host's STATE is waited for
};

enum class NodeMessage { Birth, Death, Data, Command };
enum class DeviceMessage { Birth, Death, Data };

QString DeviceName(std::uint8_t station);
QString NodeTopic(const SparkplugNames& names, NodeMessage type);
QString DeviceTopic(const SparkplugNames& names, DeviceMessage type, std::uint8_t station);
// spBv1.0/STATE/<primary host id>, retained by the host itself.
QString HostStateTopic(const SparkplugNames& names);

// A topic of the Sparkplug B namespace (the alarms, the port and the history's head keep their topics beside it).
bool IsSparkplugTopic(const QString& topic);
// A DBIRTH or DDEATH: the state of its session, never sent again in a later one.
bool IsDeviceStateTopic(const QString& topic);
