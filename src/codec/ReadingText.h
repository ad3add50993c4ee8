#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

// The instrument sends 65535 where it has no value; the tile shows it as 0.
constexpr std::uint16_t NoValueRegister = 0xFFFF;

// The value register v stands for, in hundredths of a volt.
constexpr std::uint16_t ShownRegister(std::uint16_t v)
{
    return v == NoValueRegister ? std::uint16_t{0} : v;
}

// Register value v as the tile shows it: v / 100 with two decimals and at least
// two integer digits (5 -> "00.05"), with the locale's decimal point; 65535
// shows as "00.00".
QString ReadingText(std::uint16_t v, const QLocale& locale);

// The same with a dot, whatever the locale: the recorded readings and the trend.
QString ReadingTextWithDot(std::uint16_t v);
