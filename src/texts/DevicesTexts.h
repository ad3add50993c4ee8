#pragma once

#include <QString>

// Texts of the port map window, the port list's tooltip, the reason added to
// a refused opening and the status bar's note on a reopened port.
namespace DevicesTexts {

inline const QString PortMapTitle = QStringLiteral("串口映射");

// Columns of the device table, left to right.
inline const QString ColumnDevice = QStringLiteral("设备");
inline const QString ColumnDescription = QStringLiteral("描述");
inline const QString ColumnManufacturer = QStringLiteral("制造商");
inline const QString ColumnSerialNumber = QStringLiteral("序列号");
inline const QString ColumnVidPid = QStringLiteral("厂商:产品号");
inline const QString ColumnMayOpen = QStringLiteral("可否打开");
inline const QString ColumnMappedTo = QStringLiteral("映射到");

inline const QString Yes = QStringLiteral("可以");
inline const QString No = QStringLiteral("不可以");
inline const QString Absent = QStringLiteral("不存在");

inline const QString AssignButton = QStringLiteral("映射到所选串口");
inline const QString RemoveButton = QStringLiteral("删除映射");
inline const QString RefreshButton = QStringLiteral("刷新");
inline const QString ComLabel = QStringLiteral("串口：");
inline const QString OkButton = QStringLiteral("确定");
inline const QString CancelButton = QStringLiteral("取消");

// The file could not be read in full; saving would drop what it holds after the fault.
inline QString PortsSetUnreadable(const QString& problem)
{
    return QStringLiteral("ports.set 无法完整读取（%1），请先修正或删除该文件，再保存映射").arg(problem);
}
inline QString PortsSetNotSaved(const QString& problem)
{
    return QStringLiteral("ports.set 未能保存：%1").arg(problem);
}

// Tooltip of the port list: the device behind the selected name and its state.
inline QString PortTooltip(int number, const QString& device, const QString& state)
{
    return QStringLiteral("COM%1: %2（%3）").arg(number).arg(device, state);
}
inline const QString StateMayOpen = QStringLiteral("存在，可以打开");
inline const QString StateMissing = QStringLiteral("不存在");
inline const QString StateNoPermission = QStringLiteral("存在，当前用户无权打开");
inline const QString StateNotSerial = QStringLiteral("存在，但不是串口设备");
inline QString StateWithPortsSetProblem(const QString& state, const QString& problem)
{
    return QStringLiteral("%1；ports.set 无法完整读取：%2").arg(state, problem);
}

// The line added below the warning of a refused opening.
inline QString ReasonMissing(const QString& device)
{
    return QStringLiteral("%1：设备不存在。请检查连接，或在状态栏的“串口映射”中为该串口选择设备").arg(device);
}
inline QString ReasonNoPermission(const QString& device, const QString& user)
{
    return QStringLiteral("%1：当前用户无权打开。把当前用户加入 dialout 组：sudo usermod -aG dialout %2，然后重新登录")
        .arg(device, user);
}
inline QString ReasonNotSerial(const QString& device)
{
    return QStringLiteral("%1：不是串口设备").arg(device);
}
inline QString ReasonBusy(const QString& device)
{
    return QStringLiteral("%1：另一个程序正占用该串口").arg(device);
}
inline QString ReasonOther(const QString& device, const QString& error)
{
    return QStringLiteral("%1：无法打开（%2）").arg(device, error);
}
inline QString ReasonNoDevice(int number)
{
    return QStringLiteral("COM%1 没有对应的设备").arg(number);
}
inline QString ReasonPortsSet(const QString& problem)
{
    return QStringLiteral("ports.set 无法完整读取：%1").arg(problem);
}

// Status bar: the vanished device came back and its port is open again.
inline QString PortReopened(int number, const QString& device)
{
    return QStringLiteral("COM%1（%2）已重新连接并打开").arg(number).arg(device);
}

} // namespace DevicesTexts
