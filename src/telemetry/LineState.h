#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <map>

// How a station of the line is doing: it answers, it has not answered lately
// (or not yet), or it has missed enough replies in a row to be dead.
enum class StationState { Answering, Silent, Dead };

// The port and every station polled on it, as the retained port topic tells them.
struct LineState {
    bool portOpen = true; // false once the device has gone, until it is reopened
    std::map<std::uint8_t, StationState> stations;

    bool operator==(const LineState&) const = default;
};

Q_DECLARE_METATYPE(LineState)

// The payload's word for a state: "answering", "silent", "dead".
QString StationStateName(StationState state);
