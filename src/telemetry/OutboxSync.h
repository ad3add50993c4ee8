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
    // Measured with bench_publish: at 200 ms the sync's cost a reading is a
    // few percent of the reading's own while a power cut loses a fifth of a
    // second of readings.
    int everyMs = 200;
    bool operator==(const OutboxSync&) const = default;
};

// Longest stretch a group commit may leave unsynced.
inline constexpr int MaxSyncMs = 60000;

// mqtt.ini's sync= value: "every", "never", or the group commit's
// milliseconds (1 to 60000); none for anything else.
std::optional<OutboxSync> ParseOutboxSync(const QString& value);
