#pragma once

#include <QByteArray>

#include <cstdint>

struct Module1;

// CRC-16/MODBUS of Buffer[0..LastIndex]: reflected polynomial 0xA001, initial
// value 0xFFFF, no final exclusive-or. LastIndex -1 covers no byte.
std::uint16_t Crc16Value(const QByteArray& Buffer, std::int16_t LastIndex);

// The same check value, handed to the frame builders through the shared
// CrcLow and CrcHigh.
void Crc16(const QByteArray& Buffer, std::int16_t LastIndex, Module1& module);
