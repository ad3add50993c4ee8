// The parameter-read row decoder, and the write-back of each text it fills.

#include "Check.h"
#include "Expected.h"

#include "parameters/RegisterMap.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

// Locales with another decimal point, another minus sign (U+2212) or other digits.
const std::array<QLocale, 5>& Locales()
{
    static const std::array<QLocale, 5> locales = {
        QLocale::c(), QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Chinese, QLocale::China),
        QLocale(QLocale::Swedish, QLocale::Sweden), QLocale(QLocale::Arabic, QLocale::Egypt)};
    return locales;
}

// The read rule, stated apart from the decoder: offsets 0..2 show v up to
// 32767, the others v below 35000 as is and from 35000 on as v - 65535.
std::optional<int> ShownValue(int offset, std::uint16_t v)
{
    if (offset <= 2)
        return v < 32768 ? std::optional<int>(v) : std::nullopt;
    return v < 35000 ? int(v) : int(v) - 65535;
}

// The register a whole number x is stored as: a negative x at offsets 3..5
// plus 65535; none outside 0..65535.
std::optional<std::uint16_t> StoredValue(int offset, int x)
{
    if (offset >= 3 && offset <= 5 && x < 0)
        x += 65535;
    if (x < 0 || x > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(x);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int n = static_cast<int>(size);
    // Raw data: the reply ends where libFuzzer's buffer ends, so any read past it trips ASan.
    const QByteArray reply = QByteArray::fromRawData(reinterpret_cast<const char*>(data), n);
    const auto texts = ParameterReplyTexts(reply);

    const bool readReply = n >= 2 && data[1] == 3;
    for (int k = 0; k < RegistersPerChannel; ++k) {
        const std::optional<QString>& text = texts[static_cast<std::size_t>(k)];
        const bool arrived = readReply && 4 + 2 * k < n;
        if (!arrived) {
            VX_CHECK(!text);
            continue;
        }
        const std::uint16_t v = ReplyRegister(data, k);
        const std::optional<int> shown = ShownValue(k, v);
        VX_CHECK(text.has_value() == shown.has_value());
        if (!shown)
            continue;
        VX_CHECK(*text == QString::number(*shown));

        // Writing the shown text back stores v again wherever v can be told
        // apart: 65535 at offsets 3..5 reads as 0, and offset 6 cannot store
        // the negative numbers it shows for 35000 and up.
        for (const QLocale& locale : Locales()) {
            const EncodedRegister encoded = EncodeRegister(k, *text, locale);
            VX_CHECK(encoded.value == StoredValue(k, *shown));
            VX_CHECK(encoded.value.has_value() == encoded.reason.isEmpty());
            const bool reachable = k <= 2 || (k <= 5 && v != 0xFFFF) || (k == 6 && v < 35000);
            if (reachable)
                VX_CHECK(encoded.value == v);
        }
    }
    return 0;
}
