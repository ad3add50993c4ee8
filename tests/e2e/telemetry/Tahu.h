#pragma once

#include "Broker.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

// Every message under spBv1.0/ on the broker, as Eclipse Tahu's decoder reads
// it: mosquitto_sub hands each payload in hex to node, which decodes it.
class TahuWatcher {
public:
    struct Message {
        QString topic;
        QJsonObject payload; // as Tahu decodes it; empty for a STATE
        QString error;       // set when Tahu could not decode it
    };

    explicit TahuWatcher(const Broker& broker);
    ~TahuWatcher();

    bool Start();
    QList<Message> Messages();

    // The NCMD payload asking for a rebirth, as Tahu encodes it for a host.
    static QByteArray RebirthCommand();

private:
    const Broker& broker_;
    QProcess sub_;
    QProcess node_;
    QByteArray pending_;
    QList<Message> messages_;
};

// mosquitto_pub of payload to topic at QoS 1; retained if asked.
bool Publish(const Broker& broker, const QString& topic, const QByteArray& payload, bool retained = false);
