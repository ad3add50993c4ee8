#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// Numbers typed into the boxes, read with the operator's locale.

enum class Rounding { Down, HalvesToEven };

// A whole number taken from a box, or why it could not be had.
struct BoxNumber {
    std::optional<std::int32_t> value;
    QString reason; // empty when value is set
};

// The box's text as a finite number in the locale's notation; none for empty
// text, letters, "inf" or "nan".
std::optional<double> ReadBoxNumber(const QString& text, const QLocale& locale);

// The text rounded to a whole number that must lie in low..high. The reason
// names the box by its caption, for the operator.
BoxNumber WholeBoxNumber(const QString& text, const QLocale& locale, Rounding rounding, std::int32_t low,
                         std::int32_t high, const QString& caption);
