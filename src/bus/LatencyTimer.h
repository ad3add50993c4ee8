#pragma once

#include <QString>

#include <optional>

// The latency timer of a USB serial adapter: how long the adapter holds
// received bytes before it hands them to the host. At the usual 16 ms every
// reply waits up to that long, which caps a line near 60 exchanges a second.
struct LatencyTimer {
    QString file;                  // the file it was read from
    std::optional<int> ms;         // none when there is no such file or it says no number
    std::optional<QString> problem; // why a file that is there could not be read
};

// The latency timer the kernel shows for device (e.g. /dev/ttyUSB0, or a link
// to it) under sysRoot (normally "/sys"): bus/usb-serial/devices/<tty>/latency_timer.
// A device that is no USB serial adapter has none.
LatencyTimer ReadLatencyTimer(const QString& sysRoot, const QString& device);

// Latency timers at or above this cap the line's rate.
inline constexpr int SlowLatencyTimerMs = 2;

// Exchanges a second a latency timer of ms lets through at most.
double ExchangesCappedByLatency(int ms);
