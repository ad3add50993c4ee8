/*
 * Translates between register words and box texts in both directions, by the read and write rules
 * of the RegisterMap table, and picks a row's registers out of a reply.
 */
#include "parameters/RegisterMap.h"

#include "boxes/BoxNumbers.h"
#include "codec/ReplyRegisters.h"
#include "texts/ParameterTexts.h"

#include <cmath>

std::optional<QString> RegisterText(int offset, std::uint16_t v)
{
    switch (RegisterAt(offset).read) {
    case ReadRule::Unsigned15:
        if (v > 32767)
            return std::nullopt;
        return QString::number(v);
    case ReadRule::Signed35000:
        break;
    }
    // With the signed rule 34999 stays as it is, 35000 becomes -30535 and 65534 becomes -1.
    return QString::number(v < 35000 ? int(v) : int(v) - 65535);
}

EncodedRegister EncodeRegister(int offset, const QString& text, const QLocale& locale)
{
    const std::optional<double> number = ReadBoxNumber(text, locale);
    if (!number)
        return {std::nullopt, ParameterTexts::NotANumber()};
    double x = *number;
    // -1 is stored as 65534, which RegisterText turns back into -1; this round trip holds down to
    // -30535.
    if (RegisterAt(offset).write == WriteRule::NegativePlus65535 && x < 0)
        x += 65535;
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double w = std::nearbyint(x);
    // Tested after rounding: -0.4 under the plain rule still passes as 0, while 65535.5 rounds to
    // 65536 and is refused.
    if (w < 0 || w > 65535)
        return {std::nullopt, ParameterTexts::NotARegisterValue(text)};
    return {static_cast<std::uint16_t>(w), {}};
}

std::array<std::optional<std::uint16_t>, RegistersPerChannel> ParameterReplyRegisters(const QByteArray& reply)
{
    std::array<std::optional<std::uint16_t>, RegistersPerChannel> registers;
    if (reply.size() < 2 || reply[1] != 3)
        return registers;
    for (std::size_t k = 0; k < registers.size(); ++k) {
        registers[k] = RegisterInReply(reply, static_cast<int>(k));
        // The first register that did not arrive ends the loop, and the later offsets stay empty.
        if (!registers[k])
            break;
    }
    return registers;
}

std::array<std::optional<QString>, RegistersPerChannel> ParameterReplyTexts(const QByteArray& reply)
{
    std::array<std::optional<QString>, RegistersPerChannel> texts;
    const auto registers = ParameterReplyRegisters(reply);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (registers[k])
            texts[k] = RegisterText(static_cast<int>(k), *registers[k]);
    }
    return texts;
}
