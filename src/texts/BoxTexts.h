#pragma once

#include <QCoreApplication>
#include <QString>

// A number typed into a box that cannot be used, the box named by its caption.
namespace BoxTexts {

inline QString NotANumber(const QString& caption)
{
    return QCoreApplication::translate("BoxTexts", "“%1”不是数字").arg(caption);
}
inline QString OutOfRange(const QString& caption, int low, int high)
{
    return QCoreApplication::translate("BoxTexts", "“%1”应在%2到%3之间").arg(caption).arg(low).arg(high);
}

} // namespace BoxTexts
