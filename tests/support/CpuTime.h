#pragma once

#include <ctime>

// CPU time of the whole process so far (every thread, user and system), in
// milliseconds; the difference of two readings is what the code between cost.
inline double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The polls of one stretch of a benchmark and the CPU they cost.
struct CpuPhase {
    long polls = 0;
    double cpuMs = 0;
    double PerPoll() const { return polls ? cpuMs / double(polls) : 0.0; }
};
