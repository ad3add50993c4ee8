#pragma once

#include <QString>

#include <cstdint>

// Device behind "COM<n>": the record for it in ports.set of the application
// folder ("COM5","/dev/ttyUSB0"), else /dev/ttyS<n-1> on Linux and the native
// COM<n> on Windows.
QString DeviceForPort(std::int16_t number, const QString& appFolder);
