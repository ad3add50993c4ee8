#pragma once

#include "settings/SettingsFiles.h"

#include <QString>

#include <optional>

// The settings a new folder starts with (port 1 at 9600; station 2, 16
// registers). The build writes the same records beside the executable.
CommSettings DefaultCommSettings();
ModSettings DefaultModSettings();

// Writes comm.set and ModSet.set with the defaults where no ordinary file of
// that name is; an existing file is never touched. Returns why one could not
// be written, for the operator.
std::optional<QString> WriteMissingDefaults(const QString& folder);
