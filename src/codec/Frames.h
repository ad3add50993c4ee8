#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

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

// Length of the reply a request calls for, known for the standard functions
// 1..6, 15 and 16; nothing for other codes or a request too short to say.
std::optional<int> ExpectedReplyLength(const QByteArray& request);

// The first register address a read or write request names (bytes 2 and 3);
// 0 for a request too short to say.
std::uint16_t RequestAddress(const QByteArray& request);

// The register values a write-multiple request carries, high byte first from
// byte 7; none for any other request.
QList<std::uint16_t> WrittenRegisters(const QByteArray& request);
