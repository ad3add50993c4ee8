// The measurement reply decoder: first byte the register count, the rest the reply.

#include "Check.h"
#include "Expected.h"
#include "TileRecorder.h"

#include "acquisition/DoData.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Decimal points ".", "," and the Arabic one, which is not a single Latin-1 character.
const std::array<QLocale, 3>& Locales()
{
    static const std::array<QLocale, 3> locales = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                                   QLocale(QLocale::Arabic, QLocale::Egypt)};
    return locales;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t count = data[0];
    const unsigned char* bytes = data + 1;
    const int n = static_cast<int>(size - 1);
    // Raw data: the reply ends where libFuzzer's buffer ends, so any read past it trips ASan.
    const QByteArray reply = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), n);

    std::array<Readings, 3> decoded;
    for (std::size_t i = 0; i < Locales().size(); ++i) {
        const QLocale& locale = Locales()[i];
        decoded[i] = DoData(reply, count, locale);
        const Readings& readings = decoded[i];
        for (int k = 0; k < static_cast<int>(readings.size()); ++k) {
            const bool expected = n >= 6 && k < std::min<int>(count, 4) && 4 + 2 * k < n;
            const auto& reading = readings[static_cast<std::size_t>(k)];
            VX_CHECK(reading.has_value() == expected);
            if (expected)
                VX_CHECK(*reading == ExpectedReading(ReplyRegister(bytes, k), locale));
        }
    }

    // Shown: the hex text when the reply holds readings, and the readings in their tiles.
    // One locale per input is enough here; the text costs an allocation per byte.
    const std::size_t shownIn = size % Locales().size();
    TileRecorder tiles;
    ShowData(reply, count, Locales()[shownIn], tiles);
    const Readings& readings = decoded[shownIn];
    VX_CHECK(tiles.tiles == readings);
    VX_CHECK(tiles.readingsSet ==
             std::count_if(readings.begin(), readings.end(), [](const auto& r) { return r.has_value(); }));
    return 0;
}
