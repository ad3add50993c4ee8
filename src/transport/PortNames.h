#pragma once

#include "settings/SettingsFiles.h"

#include <QString>

#include <cstdint>
#include <optional>

// Device behind "COM<n>": the record for it in ports.set of the application
// folder ("COM5","/dev/ttyUSB0"), else /dev/ttyS<n-1> on Linux and the native
// COM<n> on Windows.
QString DeviceForPort(std::int16_t number, const QString& appFolder);

// The same, with what is wrong in ports.set when it cannot be read in full
// (the records before the fault are still used). A missing ports.set is fine.
struct PortDevice {
    QString device; // empty: no device can stand behind this number
    std::optional<SettingsError> problem;
};
PortDevice ResolvePort(std::int16_t number, const QString& appFolder);
