#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Microseconds of CLOCK_MONOTONIC, the clock that tests compare with their own.
std::int64_t MonotonicMicros();

// "<us> RX <hex>", "<us> TX <hex>" and "<us> ERR <text>" lines, each flushed
// at once so that a test reading the file sees every event that happened.
class EventLog {
public:
    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog();

    bool Open(const std::string& path);
    void Frame(std::int64_t micros, const char* kind, const std::uint8_t* bytes, std::size_t length);
    void Error(const std::string& text);

private:
    std::FILE* file_ = nullptr;
};
