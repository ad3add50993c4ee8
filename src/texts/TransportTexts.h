#pragma once

#include <QCoreApplication>
#include <QString>

// Why the serial port refused a step, as a reason inside a message.
namespace TransportTexts {

inline QString NotOpen()
{
    return QCoreApplication::translate("TransportTexts", "串口未打开");
}
inline QString AlreadyOpen()
{
    return QCoreApplication::translate("TransportTexts", "串口已经打开");
}
inline QString InvalidPortNumber(int number)
{
    return QCoreApplication::translate("TransportTexts", "无效的串口号 %1").arg(number);
}
inline QString InvalidSettings(const QString& settings)
{
    return QCoreApplication::translate("TransportTexts", "无效的通信参数“%1”").arg(settings);
}
inline QString SettingsNotAccepted(const QString& settings, const QString& reason)
{
    return QCoreApplication::translate("TransportTexts", "串口不接受通信参数 %1：%2").arg(settings, reason);
}
inline QString NotClosed()
{
    return QCoreApplication::translate("TransportTexts", "串口无法关闭");
}
inline QString NoDevice(int number)
{
    return QCoreApplication::translate("TransportTexts", "COM%1 没有对应的设备").arg(number);
}
inline QString CannotOpen(const QString& device, const QString& reason)
{
    return QCoreApplication::translate("TransportTexts", "%1 无法打开：%2").arg(device, reason);
}
// A problem of ports.set, after the reason it explains.
inline QString PortsSetNote(const QString& problem)
{
    return QCoreApplication::translate("TransportTexts", "（%1）").arg(problem);
}
inline QString InvalidInputMode(int mode)
{
    return QCoreApplication::translate("TransportTexts", "无效的输入方式 %1").arg(mode);
}
inline QString InvalidInputLength(int length)
{
    return QCoreApplication::translate("TransportTexts", "无效的输入长度 %1").arg(length);
}
inline QString OnlyZero()
{
    return QCoreApplication::translate("TransportTexts", "只能写入 0");
}
inline QString InvalidThreshold(int threshold)
{
    return QCoreApplication::translate("TransportTexts", "无效的接收阈值 %1").arg(threshold);
}

} // namespace TransportTexts
