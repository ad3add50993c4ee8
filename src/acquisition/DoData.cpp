#include "acquisition/DoData.h"

#include "acquisition/AcquisitionView.h"
#include "codec/HexText.h"
#include "link/Exchange.h"

#include <algorithm>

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
    const int shown = std::min<int>(registerCount, static_cast<int>(readings.size()));
    for (int k = 0; k < shown; ++k) {
        const int high = 3 + 2 * k;
        if (high + 1 >= reply.size())
            break;
        const auto v = static_cast<std::uint16_t>(static_cast<std::uint8_t>(reply[high]) << 8 |
                                                  static_cast<std::uint8_t>(reply[high + 1]));
        readings[k] = ReadingText(v, locale);
    }
    return readings;
}

void ShowData(const QByteArray& reply, std::uint8_t registerCount, const QLocale& locale,
              AcquisitionView& view, ExchangeView& exchangeView)
{
    if (reply.size() < ShortestDecodedReply)
        return;
    exchangeView.SetStateText(ShowHex(reply));
    const Readings readings = DoData(reply, registerCount, locale);
    for (int k = 0; k < static_cast<int>(readings.size()); ++k) {
        if (readings[k])
            view.SetReading(k, *readings[k]);
    }
}
