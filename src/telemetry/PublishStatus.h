#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <cstdint>

// What the publisher tells the window and the agent about itself.
struct PublishStatus {
    bool on = false; // mqtt.ini names a broker
    bool connected = false;
    QString broker;
    QString bench;
    std::uint64_t published = 0; // acknowledged by the broker in this run
    std::uint64_t pending = 0;   // in the outbox, not yet acknowledged
    std::uint64_t dropped = 0;   // dropped by the outbox's bounds, since it was made
    qint64 outboxBytes = 0;
    bool durable = true;   // false while the outbox keeps messages in memory only
    QString lastError;     // plain words; empty while all is well
    QStringList problems; // mqtt.ini's and the outbox's, each told once
};

Q_DECLARE_METATYPE(PublishStatus)
