#pragma once

#include <cstdint>

// Times of the line at a speed, in microseconds. A character of RTU framing
// takes 11 bits (start, 8 data, parity or a second stop, stop); above
// 19200 bit/s the gaps are fixed, as the serial line standard of the
// protocol sets them.
constexpr std::int64_t CharacterMicros(std::int32_t baud)
{
    return baud <= 0 ? 0 : (11 * std::int64_t{1000000} + baud - 1) / baud;
}

// The silence of 3.5 characters that ends a frame.
constexpr std::int64_t FrameGapMicros(std::int32_t baud)
{
    return baud > 19200 ? 1750 : (35 * CharacterMicros(baud) + 9) / 10;
}

// The bits of one character: a start bit, the data bits, a parity bit when
// there is one, the stop bits. 8E1 and 8N2 take 11, 8N1 takes 10.
constexpr int CharacterBits(int dataBits, bool parity, int stopBits)
{
    return 1 + dataBits + (parity ? 1 : 0) + stopBits;
}

// The time of this many characters, rounded up to the microsecond.
constexpr std::int64_t CharactersMicros(std::int32_t baud, int characterBits, std::int64_t characters)
{
    if (baud <= 0 || characterBits <= 0 || characters <= 0)
        return 0;
    return (characters * characterBits * std::int64_t{1000000} + baud - 1) / baud;
}

// The 3.5-character gap in a given character format.
constexpr std::int64_t FrameGapMicros(std::int32_t baud, int characterBits)
{
    return baud > 19200 ? 1750 : (35 * CharactersMicros(baud, characterBits, 1) + 9) / 10;
}

// From the end of a request to the start of its reply: what a slave takes to
// answer, and what a USB serial adapter holds back (16 ms by default on the
// common ones).
constexpr std::int64_t TurnaroundMicros = 20000;

// How long a reply is waited for from the moment the request starts to go
// out: the request's characters, the turnaround, the longest reply's
// characters and the gap that ends it. A reply that has not begun by then is
// not coming.
constexpr std::int64_t ReplyWaitMicros(std::int32_t baud, int characterBits, int requestCharacters,
                                       int longestReplyCharacters, std::int64_t turnaround = TurnaroundMicros)
{
    return CharactersMicros(baud, characterBits, requestCharacters) + turnaround +
           CharactersMicros(baud, characterBits, longestReplyCharacters) + FrameGapMicros(baud, characterBits);
}
