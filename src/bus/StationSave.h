#pragma once

#include "settings/SettingsFiles.h"

#include <QString>

#include <optional>

// Puts station into ModSet.set of folder, keeping its other fields. A file
// that cannot be read is left as it is and its problem returned: the station
// is then not saved.
std::optional<SettingsError> SaveStation(const QString& folder, int station);
