/*
 * Computes the check value a byte at a time through a 256-entry table built at compile time. Crc16
 * splits what Crc16Value returns, and that in turn calls Crc16Of, so all three treat lengths
 * alike: one beyond the buffer is cut to its size, and one of zero or less gives the start value
 * 0xFFFF.
 */
#include "codec/Crc16.h"

#include <algorithm>
#include <array>

namespace {

// The bit-by-bit step for each byte value, worked out once: a reply is
// checked again as each part of it arrives.
constexpr std::array<std::uint16_t, 256> CrcTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        std::uint16_t crc = static_cast<std::uint16_t>(value);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 1U) ? (crc >> 1) ^ 0xA001U : crc >> 1);
        table[value] = crc;
    }
    return table;
}();

} // namespace

std::uint16_t Crc16Of(const QByteArray& bytes, qsizetype length)
{
    std::uint16_t crc = 0xFFFF;
    const qsizetype end = std::min(length, bytes.size());
    const char* data = bytes.constData();
    // The low byte of crc, combined with the data byte, picks the entry that stands for eight
    // single-bit steps.
    for (qsizetype i = 0; i < end; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ CrcTable[(crc ^ static_cast<std::uint8_t>(data[i])) & 0xFFU]);
    return crc;
}

std::uint16_t Crc16Value(const QByteArray& Buffer, std::int16_t LastIndex)
{
    return Crc16Of(Buffer, qsizetype{LastIndex} + 1);
}

void Crc16(const QByteArray& Buffer, std::int16_t LastIndex, CheckRegisters& check)
{
    const std::uint16_t crc = Crc16Value(Buffer, LastIndex);
    check.CrcLow = crc & 0xFF;
    check.CrcHigh = static_cast<std::uint8_t>(crc >> 8);
}
