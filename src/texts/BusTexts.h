#pragma once

#include <QString>

#include <cstdint>

// Texts of the line's several stations: finding the instruments, and the
// windows that watch several stations and the line's timing.
namespace BusTexts {

// Finding the instruments (查找仪表).
inline const QString ScanButton = QStringLiteral("查找仪表");
inline const QString ScanTitle = QStringLiteral("查找仪表");
inline const QString SpeedsLabel = QStringLiteral("波特率：");
inline const QString StationsLabel = QStringLiteral("站号：");
inline const QString StationsTo = QStringLiteral("至");
inline const QString TurnaroundLabel = QStringLiteral("应答余量（毫秒）：");
inline const QString FirstOnly = QStringLiteral("只找第一个");
inline const QString StartButton = QStringLiteral("开始");
inline const QString StopButton = QStringLiteral("停止");
inline const QString UseButton = QStringLiteral("使用");
inline const QString ColumnSpeed = QStringLiteral("波特率");
inline const QString ColumnStation = QStringLiteral("站号");
inline const QString ColumnModel = QStringLiteral("设备");
inline const QString ThisModel = QStringLiteral("本型号仪表");
inline const QString OtherDevice = QStringLiteral("其他 Modbus 设备");
inline QString TimeLeft(std::int64_t seconds)
{
    return QStringLiteral("剩余时间：%1 分 %2 秒").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
inline QString Scanning(std::int32_t baud, int station)
{
    return QStringLiteral("正在查找：%1 波特，站号 %2").arg(baud).arg(station);
}
inline QString ScanEnded(int found)
{
    return QStringLiteral("查找结束：找到 %1 台设备").arg(found);
}
inline QString ScanStopped(int found)
{
    return QStringLiteral("查找已停止：找到 %1 台设备").arg(found);
}
inline const QString NoSpeedChosen = QStringLiteral("请至少选择一个波特率");
inline QString SpeedNotOffered(std::int32_t baud)
{
    return QStringLiteral("不支持的波特率：%1").arg(baud);
}
inline const QString StationOutOfRange = QStringLiteral("站号应为 1 至 247");
inline const QString StationsReversed = QStringLiteral("起始站号不能大于结束站号");
inline const QString PortClosed = QStringLiteral("串口未打开，无法查找仪表");
inline const QString MessageTitle = QStringLiteral("查找仪表");
inline QString StationNotSaved(const QString& reason)
{
    return QStringLiteral("站号未保存：%1").arg(reason);
}
inline QString SpeedNotInPanel(std::int32_t baud, const QString& panelSpeeds)
{
    return QStringLiteral("端口面板的波特率中没有 %1，请先将仪表改为 %2 之一").arg(baud).arg(panelSpeeds);
}

} // namespace BusTexts
