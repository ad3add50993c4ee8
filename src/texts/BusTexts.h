#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstdint>

// Texts of the line's several stations: finding the instruments, and the
// windows that watch several stations and the line's timing.
namespace BusTexts {

// Finding the instruments (查找仪表).
inline QString ScanButton()
{
    return QCoreApplication::translate("BusTexts", "查找仪表");
}
inline QString ScanTitle()
{
    return QCoreApplication::translate("BusTexts", "查找仪表");
}
inline QString SpeedsLabel()
{
    return QCoreApplication::translate("BusTexts", "波特率：");
}
inline QString StationsLabel()
{
    return QCoreApplication::translate("BusTexts", "站号：");
}
inline QString StationsTo()
{
    return QCoreApplication::translate("BusTexts", "至");
}
inline QString TurnaroundLabel()
{
    return QCoreApplication::translate("BusTexts", "应答余量（毫秒）：");
}
inline QString FirstOnly()
{
    return QCoreApplication::translate("BusTexts", "只找第一个");
}
inline QString StartButton()
{
    return QCoreApplication::translate("BusTexts", "开始");
}
inline QString StopButton()
{
    return QCoreApplication::translate("BusTexts", "停止");
}
inline QString UseButton()
{
    return QCoreApplication::translate("BusTexts", "使用");
}
inline QString ColumnSpeed()
{
    return QCoreApplication::translate("BusTexts", "波特率");
}
inline QString ColumnStation()
{
    return QCoreApplication::translate("BusTexts", "站号");
}
inline QString ColumnModel()
{
    return QCoreApplication::translate("BusTexts", "设备");
}
inline QString ThisModel()
{
    return QCoreApplication::translate("BusTexts", "本型号仪表");
}
inline QString OtherDevice()
{
    return QCoreApplication::translate("BusTexts", "其他 Modbus 设备");
}
inline QString TimeLeft(std::int64_t seconds)
{
    return QCoreApplication::translate("BusTexts", "剩余时间：%1 分 %2 秒")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
inline QString Scanning(std::int32_t baud, int station)
{
    return QCoreApplication::translate("BusTexts", "正在查找：%1 波特，站号 %2").arg(baud).arg(station);
}
inline QString ScanEnded(int found)
{
    return QCoreApplication::translate("BusTexts", "查找结束：找到 %1 台设备").arg(found);
}
inline QString ScanStopped(int found)
{
    return QCoreApplication::translate("BusTexts", "查找已停止：找到 %1 台设备").arg(found);
}
inline QString NoSpeedChosen()
{
    return QCoreApplication::translate("BusTexts", "请至少选择一个波特率");
}
inline QString SpeedNotOffered(std::int32_t baud)
{
    return QCoreApplication::translate("BusTexts", "不支持的波特率：%1").arg(baud);
}
inline QString StationOutOfRange()
{
    return QCoreApplication::translate("BusTexts", "站号应为 1 至 247");
}
inline QString StationsReversed()
{
    return QCoreApplication::translate("BusTexts", "起始站号不能大于结束站号");
}
inline QString PortClosed()
{
    return QCoreApplication::translate("BusTexts", "串口未打开，无法查找仪表");
}
inline QString MessageTitle()
{
    return QCoreApplication::translate("BusTexts", "查找仪表");
}
inline QString StationNotSaved(const QString& reason)
{
    return QCoreApplication::translate("BusTexts", "站号未保存：%1").arg(reason);
}
inline QString SpeedRefused(std::int32_t baud, const QString& reason)
{
    return QCoreApplication::translate("BusTexts", "串口不接受波特率 %1：%2").arg(baud).arg(reason);
}
inline QString SpeedNotInPanel(std::int32_t baud, const QString& panelSpeeds)
{
    return QCoreApplication::translate("BusTexts", "端口面板的波特率中没有 %1，请先将仪表改为 %2 之一")
        .arg(baud)
        .arg(panelSpeeds);
}

} // namespace BusTexts
