#pragma once

#include "transport/LineSettings.h"
#include "transport/SerialComponent.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// One way of reaching the line behind a COM name, in the manner of
// libmodbus's backend table: the component above keeps the classic
// properties, the input buffer and the line's moments, and speaks RTU
// frames whatever the backend does with them on its way.
class LineBackend {
public:
    struct Events {
        std::function<void()> arrived; // bytes may be taken
        std::function<void()> lost;    // the device went away or the peer ended the connection
    };

    virtual ~LineBackend() = default;

    // Opens with these settings; a refusal says why in the operator's words.
    virtual CommStatus Open(const LineSettings& settings) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // New settings on the open line; refused, the old ones stay.
    virtual CommStatus Apply(const LineSettings& settings) = 0;
    // One RTU frame.
    virtual CommStatus Write(const QByteArray& frame) = 0;
    // Moves what the system holds into reach without waiting; arrived may be called meanwhile.
    virtual void Pull() = 0;
    // The RTU bytes arrived and not yet taken.
    virtual QByteArray Take() = 0;
    virtual CommStatus DiscardInput() = 0;
    virtual CommStatus DiscardOutput() = 0;
    // Starts telling when the frame just written has left.
    virtual void WatchDrain() {}
    // When the last frame written had left, as far as can be told.
    virtual std::optional<std::int64_t> Drained() const = 0;
    // What the far end did wrong last, for the operator; empty if nothing.
    virtual QString Note() const { return {}; }
    // Time the network adds to an exchange (connection and measured round trips); 0 on a local line.
    virtual std::int64_t NetworkDelayMicros() const { return 0; }
};
