#include "codec/Crc16.h"

#include <algorithm>

std::uint16_t Crc16Of(const QByteArray& bytes, qsizetype length)
{
    std::uint16_t crc = 0xFFFF;
    const qsizetype end = std::min(length, bytes.size());
    for (qsizetype i = 0; i < end; ++i) {
        crc ^= static_cast<std::uint8_t>(bytes[i]);
        // Bit by bit on purpose: frames are at most a few hundred bytes.
        for (int bit = 0; bit < 8; ++bit) {
            if (crc & 1U)
                crc = static_cast<std::uint16_t>((crc >> 1) ^ 0xA001U);
            else
                crc = static_cast<std::uint16_t>(crc >> 1);
        }
    }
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
