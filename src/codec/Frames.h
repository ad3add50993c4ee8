#pragma once

#include <QByteArray>

#include <cstdint>

// Request frames. Every 16-bit field travels high byte first; only the check
// value travels low byte first, in the last two bytes.

// Appends value high byte first.
void AppendWord(QByteArray& frame, std::uint16_t value);

// 8-byte read request: station, function, address high, address low,
// count high, count low, CRC low, CRC high.
QByteArray BuildReadRequest(std::uint8_t station, std::uint8_t function, std::uint16_t address,
                            std::uint16_t count);

// Write multiple registers (function 16): 9 + 2 x count bytes. The first
// 2 x count bytes of data are the register values, high byte first.
// Precondition: 2 x count fits in one byte and data holds that many bytes.
QByteArray BuildWriteRequest(std::uint8_t station, std::uint16_t start, std::uint16_t count,
                             const QByteArray& data);

// Expected length of the reply to a read of count registers.
constexpr int ReadReplyLength(int count)
{
    return 2 * count + 5;
}
