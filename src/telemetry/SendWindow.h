#pragma once

#include "telemetry/Outbox.h"

#include <cstddef>
#include <cstdint>
#include <deque>

// The MQTT client as the window sees it: a publish handed over, answered
// later by token (delivered or refused) on the window's thread.
class MqttSender {
public:
    virtual ~MqttSender() = default;
    // False when the client refuses the message at once.
    virtual bool Send(const OutboxEntry& entry, std::uint64_t token) = 0;
};

// The messages in flight between the outbox and the broker: up to Size
// sent and not yet acknowledged, acknowledged to the outbox in order
// whatever order the broker's answers come in. After a lost connection or a
// refused message everything from the first not acknowledged is sent again:
// a message may arrive twice, none is skipped.
class SendWindow {
public:
    static constexpr std::size_t Size = 32;

    SendWindow(Outbox& outbox, MqttSender& sender);

    // Connected: sends from the first message not acknowledged.
    void Open();
    // The connection is gone: answers to what was in flight no longer count.
    void Close();
    // Sends what the outbox holds while there is room.
    void Pump();
    void Delivered(std::uint64_t token);
    void Refused(std::uint64_t token);

    std::size_t InFlight() const { return inFlight_.size(); }
    // Acknowledged by the broker since the window was made.
    std::uint64_t Published() const { return published_; }

private:
    struct Item {
        std::uint64_t token = 0;
        OutboxPosition end;
        bool done = false;
    };

    // Forgets what is in flight and starts again from the first not acknowledged.
    void Restart();
    Item* Find(std::uint64_t token);

    Outbox& outbox_;
    MqttSender& sender_;
    std::deque<Item> inFlight_;
    std::uint64_t nextToken_ = 1;
    std::uint64_t published_ = 0;
    bool open_ = false;
};
