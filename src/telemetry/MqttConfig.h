#pragma once

#include "telemetry/OutboxSync.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

enum class PayloadFormat { Json, Influx, Sparkplug };

// Where and how the readings are published, as mqtt.ini gives it. The
// password comes from password_file and is kept here only to hand to the
// client: nothing prints or logs this value.
struct MqttConfig {
    bool tls = false;
    QString host;
    int port = 0;
    QString bench;
    QString prefix; // vx2810/<bench> unless given
    int qos = 1;
    PayloadFormat format = PayloadFormat::Json;
    QString group;       // Sparkplug B: the group the bench's edge node is in
    QString primaryHost; // Sparkplug B: the host whose STATE is waited for; empty: none
    OutboxSync sync;
    QString username;
    QByteArray password;
    QString caFile;
    QString certFile;
    QString keyFile;

    // mqtt://host:port or mqtts://host:port, for the operator and the client.
    QString Url() const;
};

struct MqttConfigResult {
    std::optional<MqttConfig> config; // none: publishing is off
    QStringList problems;             // each named once, for the operator
};

// The longest line mqtt.ini may hold.
inline constexpr int MaxConfigLine = 4096;

// mqtt.ini's text: one key=value a line, # starts a comment. A bad line is
// named and the other lines still hold; a bad or missing url leaves
// publishing off. Relative file names are taken from folder; defaultBench
// names the bench when mqtt.ini does not.
MqttConfigResult ParseMqttConfig(const QByteArray& text, const QString& folder, const QString& defaultBench);

// mqtt.ini in folder; none there: publishing is off with no problem.
MqttConfigResult LoadMqttConfig(const QString& folder);
