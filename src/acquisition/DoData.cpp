#include "acquisition/DoData.h"

#include "acquisition/AcquisitionView.h"
#include "codec/ReadingText.h"
#include "codec/ReplyRegisters.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int ShortestDecodedReply = 6;

} // namespace

TileRegisters TileRegistersOf(const QByteArray& reply, std::uint8_t registerCount)
{
    TileRegisters registers;
    if (reply.size() < ShortestDecodedReply)
        return registers;
    const std::size_t shown = std::min<std::size_t>(registerCount, registers.size());
    for (std::size_t k = 0; k < shown; ++k) {
        registers[k] = RegisterInReply(reply, static_cast<int>(k));
        if (!registers[k])
            break;
    }
    return registers;
}

Readings DoData(const QByteArray& reply, std::uint8_t registerCount, const QLocale& locale)
{
    Readings readings;
    const TileRegisters registers = TileRegistersOf(reply, registerCount);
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
