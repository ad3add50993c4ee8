#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The most a host's command or state may hold; a larger one is refused unread.
inline constexpr qsizetype MaxHostMessage = 64 * 1024;

// A host's NCMD to the edge node: only a rebirth is understood; every other
// metric is named in problems and not acted on.
struct NodeCommand {
    bool rebirth = false;
    QStringList problems; // for the operator
};
NodeCommand ReadNodeCommand(QByteArrayView bytes);

// The primary host's retained STATE: {"online":true,"timestamp":1700000000000}.
struct HostState {
    bool online = false;
    std::uint64_t timestampMs = 0;
};
struct HostStateRead {
    std::optional<HostState> state;
    QString problem; // for the operator, set when state is not
};
HostStateRead ReadHostState(QByteArrayView bytes);
