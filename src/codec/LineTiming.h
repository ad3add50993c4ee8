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
