#pragma once

#include <QString>

#include <optional>

// When the outbox puts its frames onto the disk (sync= in mqtt.ini).
struct OutboxSync {
    enum class Kind {
        Every, // each frame synced before it is sent: a power cut loses none
        Group, // frames synced together every everyMs: a power cut loses at most that stretch
        Never, // left to the system: a power cut loses what it had not yet written
    };
    Kind kind = Kind::Group;
    // Measured with bench_publish on the build machine's disk: a sync of each
    // frame costs 0.050 ms of CPU a reading and bounds the rate to 8,600 a
    // second; a group commit every 20 to 1000 ms costs 0.003 ms, as little
    // as none. 200 ms bounds what a power cut loses to a fifth of a second of
    // readings while a busy bus (20 readings a second) needs 5 syncs a second.
    int everyMs = 200;
    bool operator==(const OutboxSync&) const = default;
};

// Longest stretch a group commit may leave unsynced.
inline constexpr int MaxSyncMs = 60000;

// mqtt.ini's sync= value: "every", "never", or the group commit's
// milliseconds (1 to 60000); none for anything else.
std::optional<OutboxSync> ParseOutboxSync(const QString& value);
