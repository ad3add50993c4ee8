#pragma once

#include <QTimer>

#include <cstdint>

class QuitOnSignals;

// The agent's exchange wait, with TickDelay's contract: pending events at
// least once, then sleep until an event or the deadline, false once a quit
// signal came. TickDelay sleeps in a nested event loop whose quit wakes the
// thread once more through its event queue, twice a poll; here one reused
// precise timer ends the sleep by itself. The agent's main loop ends only on
// a signal, which is what tells it is quitting.
class AgentDelay {
public:
    explicit AgentDelay(const QuitOnSignals& quit);
    AgentDelay(const AgentDelay&) = delete;
    AgentDelay& operator=(const AgentDelay&) = delete;

    bool Wait(std::int32_t milliseconds);
    // AwaitEvents: one sleep until an event (a byte from the port) or maxMicros.
    bool Await(std::int64_t maxMicros);

private:
    const QuitOnSignals& quit_;
    QTimer deadline_;
};
