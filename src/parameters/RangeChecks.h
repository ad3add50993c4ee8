#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The warnings of a row write. A failed check only warns: the value is still
// written as typed.
struct RangeCheck {
    int offset;                // register map offset of the box
    std::optional<double> low; // inclusive bounds
    double high;
    const char* message;
};

// The voltage-minimum check uses 2000, the bound its message names.
inline constexpr std::array<RangeCheck, 4> RangeChecks = {{
    {0, 2000.0, 20000.0,
     QT_TRANSLATE_NOOP("MainWindow", "电压系数范围为2000-20000，对应系数为0.2-2，您设置的系数不在范围内")},
    {1, std::nullopt, 1000.0,
     QT_TRANSLATE_NOOP("MainWindow", "电压系数范围为0-1000，  您设置的参数不在范围内")},
    {2, std::nullopt, 2000.0,
     QT_TRANSLATE_NOOP("MainWindow", "电压系数范围为0-2000，  您设置的参数不在范围内")},
    {3, std::nullopt, 60000.0,
     QT_TRANSLATE_NOOP("MainWindow", "电压系数范围为0-60000，  您设置的参数不在范围内")},
}};

// Whether the box's text fails the check. Text that is not a number is not
// checked here: the encoding refuses it afterwards.
bool FailsRangeCheck(const RangeCheck& check, const QString& text, const QLocale& locale);
