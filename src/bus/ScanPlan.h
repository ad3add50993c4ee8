#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The speeds a scan offers, each selectable.
inline const QList<std::int32_t> ScanSpeeds = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// What a scan asks: every chosen speed in turn, and at each the stations from
// first to last. The line's character format and the slave's turnaround set
// how long each probe waits.
struct ScanPlan {
    QList<std::int32_t> speeds;
    int firstStation = 1;
    int lastStation = 247;
    bool firstOnly = false; // end at the first station that answers
    int characterBits = 10; // 8N1, the console's format
    std::int64_t turnaroundMicros = 0;

    int StationCount() const { return lastStation - firstStation + 1; }
    // Probes of the first kind (the measurement read), one a station and speed.
    int ProbeCount() const { return StationCount() * static_cast<int>(speeds.size()); }
    std::int32_t SpeedOfProbe(int probe) const { return speeds[probe / StationCount()]; }
    int StationOfProbe(int probe) const { return firstStation + probe % StationCount(); }
};

// The plan with every speed and station, the default turnaround.
ScanPlan DefaultScanPlan();

// Why the plan cannot run, for the operator; none: it can.
std::optional<QString> ScanPlanProblem(const ScanPlan& plan);

// Measurement reads: 8 characters asked, 37 (16 registers) the longest reply.
inline constexpr int ProbeRequestCharacters = 8;
inline constexpr int ProbeReplyCharacters = 37;

// How long a probe at this speed waits for its reply to begin.
std::int64_t ProbeWaitMicros(const ScanPlan& plan, std::int32_t baud);

// The longest the probes from this one to the end can take when no station
// answers: what the time left shows.
std::int64_t RemainingMicros(const ScanPlan& plan, int nextProbe);
