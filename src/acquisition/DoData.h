#pragma once

#include <QByteArray>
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

// Decodes a measurement reply by byte position: register k is bytes 3 + 2k
// (high) and 4 + 2k. Station, function, byte count and check value are not
// examined. A reply under 6 bytes (an exception reply has 5) gives nothing, and
// neither does a register whose two bytes did not both arrive.
Readings DoData(const QByteArray& reply, std::uint8_t registerCount, const QLocale& locale);
// The register values DoData turns into readings, as they arrived (65535 included).
TileRegisters TileRegistersOf(const QByteArray& reply, std::uint8_t registerCount);

// Shows a decoded reply's readings in their tiles; the exchange shows its text.
void ShowData(const QByteArray& reply, std::uint8_t registerCount, const QLocale& locale,
              AcquisitionView& view);
