/*
 * Writes timed event lines through one stdio handle that is null until Open succeeds; until then
 * Frame and Error do nothing.
 */
#include "EventLog.h"

#include <ctime>

std::int64_t MonotonicMicros()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond remainder is cut off: 2 s and 1999 ns give 2000001.
    return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

EventLog::~EventLog()
{
    if (file_)
        std::fclose(file_);
}

bool EventLog::Open(const std::string& path)
{
    // "w" empties an existing file; "e" closes the descriptor on exec.
    file_ = std::fopen(path.c_str(), "we");
    return file_ != nullptr;
}

void EventLog::Frame(std::int64_t micros, const char* kind, const std::uint8_t* bytes, std::size_t length)
{
    if (!file_)
        return;
    std::fprintf(file_, "%lld %s", static_cast<long long>(micros), kind);
    for (std::size_t i = 0; i < length; ++i)
        std::fprintf(file_, " %02X", bytes[i]);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void EventLog::Error(const std::string& text)
{
    if (!file_)
        return;
    // Stamped here, while Frame takes its caller's time.
    std::fprintf(file_, "%lld ERR %s\n", static_cast<long long>(MonotonicMicros()), text.c_str());
    std::fflush(file_);
}
