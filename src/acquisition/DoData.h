#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class AcquisitionView;

// Readings for the four tiles; none where the tile keeps its text.
using Readings = std::array<std::optional<QString>, 4>;
// Register values for the four tiles; none where the tile keeps its text.
using TileRegisters = std::array<std::optional<std::uint16_t>, 4>;

// Register value v as the tile shows it: v / 100 with two decimals and at least
// two integer digits (5 -> "00.05"); 65535 stands for no value and shows as 0.
QString ReadingText(std::uint16_t v, const QLocale& locale);

// Decodes a measurement reply by byte position: register k is bytes 3 + 2k
// (high) and 4 + 2k. Station, function, byte count and check value are not
// examined. A reply under 6 bytes (an exception reply has 5) gives nothing, and
// neither does a register whose two bytes did not both arrive.
Readings DoData(const QByteArray& reply, std::uint8_t registerCount, const QLocale& locale);
// Every register of the reply that DoData would decode, up to registerCount, as
// it arrived (65535 included); the first four are the tiles'.
QList<std::uint16_t> DecodedRegisters(const QByteArray& reply, std::uint8_t registerCount);
// The first four of them, as the tiles were given them.
TileRegisters TileRegistersOf(const QList<std::uint16_t>& registers);

// Shows a decoded reply's readings in their tiles; the exchange shows its text.
void ShowData(const QByteArray& reply, std::uint8_t registerCount, const QLocale& locale,
              AcquisitionView& view);
