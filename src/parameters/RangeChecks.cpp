/*
 * Tests a typed box value against the bounds of one range check, for warnings only.
 */
#include "parameters/RangeChecks.h"

#include "boxes/BoxNumbers.h"

bool FailsRangeCheck(const RangeCheck& check, const QString& text, const QLocale& locale)
{
    const std::optional<double> value = ReadBoxNumber(text, locale);
    if (!value)
        return false;
    return (check.low && *value < *check.low) || *value > check.high;
}
