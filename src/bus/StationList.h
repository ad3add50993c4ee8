#pragma once

#include "settings/SettingsFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

inline const QString StationsSetFile = QStringLiteral("stations.set");

// The lowest and highest address of a station on the line; 0 is the broadcast
// and 248..255 are reserved.
inline constexpr int FirstStationAddress = 1;
inline constexpr int LastStationAddress = 247;

struct StationEntry {
    std::uint8_t address = 0;
    QString name;
    int line = 0; // the line of stations.set it came from
    bool operator==(const StationEntry&) const = default;
};

// Stations in the order of the file; a line that cannot be used costs its own
// station only and is named in error.
struct StationList {
    QList<StationEntry> stations;
    std::optional<SettingsError> error;
};

// stations.set as bytes: one station a line, `address,"name"`, in the record
// format of the other settings files. A station listed twice keeps its first
// line.
StationList ParseStationList(const QByteArray& bytes);

// stations.set of folder; a missing file is an empty list, no error.
StationList ReadStationList(const QString& folder);
