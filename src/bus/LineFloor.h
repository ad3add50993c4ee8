#pragma once

#include "transport/LineSettings.h"

#include <cstdint>
#include <optional>

// Bits of one character on the line: start, data, parity if any, stops
// (1.5 stop bits counted as 2: a character never takes less). 8E1 and 8N2
// take 11, 8N1 takes 10.
int BitsPerCharacter(const LineSettings& settings);

// The least time one poll takes on the line: the request and the reply on the
// wire, the station's turnaround between them and the frame gap before the
// next request (3.5 characters, 1750 us above 19200 bit/s).
struct PollFloor {
    int requestCharacters = 0;
    int replyCharacters = 0;
    int bitsPerCharacter = 0;
    std::int64_t characterMicros = 0;
    std::int64_t requestMicros = 0;
    std::int64_t replyMicros = 0;
    std::int64_t turnaroundMicros = 0;
    std::int64_t gapMicros = 0;
    std::int64_t TotalMicros() const { return requestMicros + turnaroundMicros + replyMicros + gapMicros; }
    // Polls a second the line can carry at this floor.
    double PollsPerSecond() const;
};

PollFloor FloorOf(const LineSettings& settings, int requestCharacters, int replyCharacters,
                  std::int64_t turnaroundMicros);

// A station's turnaround from an exchange: the time from the request having
// left to its last reply byte, less the reply's own time on the wire. None
// when that leaves nothing (the moments were too coarse to tell).
std::optional<std::int64_t> TurnaroundOf(std::int64_t responseMicros, int replyCharacters,
                                         const LineSettings& settings);

// How long a request written now waits for its whole reply (ReplyWaitMicros
// of the line's timing, in the line's format).
std::int64_t ReplyWaitOf(const LineSettings& settings, int requestCharacters, int replyCharacters);
