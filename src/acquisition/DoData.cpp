/*
 * Turns the bytes of a measurement reply into register values and, for the first four, into tile
 * text. ShowData calls DoData, which decodes with DecodedRegisters, places the values with
 * TileRegistersOf and formats them with ReadingText. A value that did not arrive stays an empty
 * optional throughout, and ShowData then leaves that tile alone.
 */
#include "acquisition/DoData.h"

#include "acquisition/AcquisitionView.h"
#include "codec/ReplyRegisters.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int ShortestDecodedReply = 6;

} // namespace

QString ReadingText(std::uint16_t v, const QLocale& locale)
{
    const int value = v == 0xFFFF ? 0 : v;
    // Whole-number arithmetic keeps both decimals exact: 1234 gives 12 and 34, shown as 12.34
    // where the locale uses a point, and 12345 gives 123.45, as the width of 2 is only a minimum.
    return QStringLiteral("%1%2%3")
        .arg(value / 100, 2, 10, QLatin1Char('0'))
        .arg(locale.decimalPoint())
        .arg(value % 100, 2, 10, QLatin1Char('0'));
}

QList<std::uint16_t> DecodedRegisters(const QByteArray& reply, std::uint8_t registerCount)
{
    QList<std::uint16_t> registers;
    if (reply.size() < ShortestDecodedReply)
        return registers;
    for (int k = 0; k < registerCount; ++k) {
        const std::optional<std::uint16_t> value = RegisterInReply(reply, k);
        // Stopping at the first missing register keeps list position k equal to register k.
        if (!value)
            break;
        registers.append(*value);
    }
    return registers;
}

TileRegisters TileRegistersOf(const QList<std::uint16_t>& registers)
{
    TileRegisters tiles;
    const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(registers.size()), tiles.size());
    for (std::size_t k = 0; k < shown; ++k)
        tiles[k] = registers[static_cast<qsizetype>(k)];
    return tiles;
}

Readings DoData(const QByteArray& reply, std::uint8_t registerCount, const QLocale& locale)
{
    Readings readings;
    const TileRegisters registers = TileRegistersOf(DecodedRegisters(reply, std::min<std::uint8_t>(registerCount, 4)));
    for (std::size_t k = 0; k < registers.size(); ++k) {
        if (registers[k])
            readings[k] = ReadingText(*registers[k], locale);
    }
    return readings;
}

void ShowData(const QByteArray& reply, std::uint8_t registerCount, const QLocale& locale,
              AcquisitionView& view)
{
    const Readings readings = DoData(reply, registerCount, locale);
    for (std::size_t k = 0; k < readings.size(); ++k) {
        if (readings[k])
            view.SetReading(static_cast<int>(k), *readings[k]);
    }
}
