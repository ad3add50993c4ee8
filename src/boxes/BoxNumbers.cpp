/*
 * Turns text typed into a box into a finite number, and from there into a whole number within
 * limits or a reason for refusing it.
 */
#include "boxes/BoxNumbers.h"

#include "texts/BoxTexts.h"

#include <cmath>

std::optional<double> ReadBoxNumber(const QString& text, const QLocale& locale)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

BoxNumber WholeBoxNumber(const QString& text, const QLocale& locale, Rounding rounding, std::int32_t low,
                         std::int32_t high, const QString& caption)
{
    const std::optional<double> number = ReadBoxNumber(text, locale);
    if (!number)
        return {std::nullopt, BoxTexts::NotANumber(caption)};
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double whole = rounding == Rounding::Down ? std::floor(*number) : std::nearbyint(*number);
    // The limits apply after rounding and before the cast, which is undefined for values outside
    // the type. With low 0, -0.5 passes as 0 under HalvesToEven but fails as -1 under Down.
    if (whole < low || whole > high)
        return {std::nullopt, BoxTexts::OutOfRange(caption, low, high)};
    return {static_cast<std::int32_t>(whole), {}};
}
