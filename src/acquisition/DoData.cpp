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
    return QStringLiteral("%1%2%3")
        .arg(value / 100, 2, 10, QLatin1Char('0'))
        .arg(locale.decimalPoint())
        .arg(value % 100, 2, 10, QLatin1Char('0'));
}

Readings DoData(const QByteArray& reply, std::uint8_t registerCount, const QLocale& locale)
{
    Readings readings;
    if (reply.size() < ShortestDecodedReply)
        return readings;
    const std::size_t shown = std::min<std::size_t>(registerCount, readings.size());
    for (std::size_t k = 0; k < shown; ++k) {
        const std::optional<std::uint16_t> v = RegisterInReply(reply, static_cast<int>(k));
        if (!v)
            break;
        readings[k] = ReadingText(*v, locale);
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
