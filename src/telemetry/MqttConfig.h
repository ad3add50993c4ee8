#pragma once

#include "telemetry/OutboxSync.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

enum class PayloadFormat { Json, Influx, Sparkplug };

// One broker of url=: mqtt://host:port or mqtts://host:port.
struct MqttBroker {
    bool tls = false;
    QString host;
    int port = 0;

    QString Url() const;
};

// Where and how the readings are published, as mqtt.ini gives it. The
// password comes from password_file and is kept here only to hand to the
// client: nothing prints or logs this value.
struct MqttConfig {
    // The first broker of url=; the one the publisher tries first.
    bool tls = false;
    QString host;
    int port = 0;
    // The brokers after the first, tried in turn when the one before fails.
    QList<MqttBroker> others;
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

    // The first broker's mqtt://host:port or mqtts://host:port, for the operator.
    QString Url() const;
    // Every broker, the first first.
    QList<MqttBroker> Brokers() const;
    // Every broker's address, comma-separated as url= takes them.
    QString Urls() const;
};

struct MqttConfigResult {
    std::optional<MqttConfig> config; // none: publishing is off
    QStringList problems;             // each named once, for the operator
    // Those of problems that leave the settings unable to work as written (no
    // usable url, a file named that cannot be read, a line that is not
    // UTF-8): the console publishes what it can, a service stops on them.
    QStringList stoppers = {};
};

// The longest line mqtt.ini may hold.
inline constexpr int MaxConfigLine = 4096;

// mqtt.ini's text: one key=value a line, # starts a comment. A bad line is
// named and the other lines still hold; a bad or missing url leaves
// publishing off. url= may list several brokers, comma-separated. Relative file names are taken from folder; defaultBench
// names the bench when mqtt.ini does not.
MqttConfigResult ParseMqttConfig(const QByteArray& text, const QString& folder, const QString& defaultBench);

// mqtt.ini in folder; none there: publishing is off with no problem.
MqttConfigResult LoadMqttConfig(const QString& folder);
