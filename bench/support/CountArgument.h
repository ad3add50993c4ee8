#pragma once

#include <cstdlib>

// A benchmark's count argument (seconds, batches): a whole number from 1 to
// max, the whole text; false for anything else, "" and "12s" included.
inline bool ParseCount(const char* text, long max, long& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || parsed <= 0 || parsed > max)
        return false;
    value = parsed;
    return true;
}
