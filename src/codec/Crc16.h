#pragma once

#include <QByteArray>

#include <cstdint>

// CRC-16/MODBUS of the first length bytes of bytes, of any length.
std::uint16_t Crc16Of(const QByteArray& bytes, qsizetype length);

// CRC-16/MODBUS of Buffer[0..LastIndex]: reflected polynomial 0xA001, initial
// value 0xFFFF, no final exclusive-or. LastIndex -1 covers no byte.
std::uint16_t Crc16Value(const QByteArray& Buffer, std::int16_t LastIndex);

// Where Crc16 leaves the check value: the low byte goes on the wire first.
struct CheckRegisters {
    std::int32_t CrcLow = 0;
    std::uint8_t CrcHigh = 0;
};

// The same check value, split into CrcLow and CrcHigh.
void Crc16(const QByteArray& Buffer, std::int16_t LastIndex, CheckRegisters& check);
