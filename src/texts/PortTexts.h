#pragma once

#include <QCoreApplication>
#include <QString>

// The serial port as the operator sees it: the port list ("串口号"), the speed
// list ("波特率") and "保存".
namespace PortTexts {

inline QString PortNumberRefused(int port, const QString& reason)
{
    return QCoreApplication::translate("PortTexts", "串口号 COM%1：%2").arg(port).arg(reason);
}
inline QString LineSettingsRefused(const QString& settings, const QString& reason)
{
    return QCoreApplication::translate("PortTexts", "通信参数 %1：%2").arg(settings, reason);
}
// "保存" switched the port but comm.set keeps the old settings.
inline QString NotSaved(const QString& fileProblem)
{
    return QCoreApplication::translate("PortTexts",
                                       "串口设置未能保存到 comm.set，下次启动仍用原来的设置。\n%1")
        .arg(fileProblem);
}
} // namespace PortTexts
