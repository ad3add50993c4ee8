/*
 * Words the state of serial devices and network lines, the reasons why a port would not open and
 * what the user can do about it. Larger messages are built from smaller ones: a state goes into
 * the tooltip, an advice ends the message on missing permission, and the programs holding a port
 * are named one by one and joined before they go into the busy message. The caller finds out which
 * case applies and calls the matching function; nothing here looks at a device.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of the port map window, the port list's tooltip, the reason added to
// a refused opening and the status bar's note on a reopened port.
namespace DevicesTexts {

inline QString PortMapTitle()
{
    return QCoreApplication::translate("DevicesTexts", "串口映射");
}

// Columns of the device table, left to right.
inline QString ColumnDevice()
{
    return QCoreApplication::translate("DevicesTexts", "设备");
}
inline QString ColumnDescription()
{
    return QCoreApplication::translate("DevicesTexts", "描述");
}
inline QString ColumnManufacturer()
{
    return QCoreApplication::translate("DevicesTexts", "制造商");
}
inline QString ColumnSerialNumber()
{
    return QCoreApplication::translate("DevicesTexts", "序列号");
}
inline QString ColumnVidPid()
{
    return QCoreApplication::translate("DevicesTexts", "厂商:产品号");
}
inline QString ColumnMayOpen()
{
    return QCoreApplication::translate("DevicesTexts", "可否打开");
}
inline QString ColumnMappedTo()
{
    return QCoreApplication::translate("DevicesTexts", "映射到");
}

// Yes(), No(), Absent() and Loops() are short enough for a table cell and read as answers to the
// heading 可否打开. The longer State functions say the same kind of thing for the tooltip.
inline QString Yes()
{
    return QCoreApplication::translate("DevicesTexts", "可以");
}
inline QString No()
{
    return QCoreApplication::translate("DevicesTexts", "不可以");
}
inline QString Absent()
{
    return QCoreApplication::translate("DevicesTexts", "不存在");
}
inline QString Loops()
{
    return QCoreApplication::translate("DevicesTexts", "链接循环");
}

inline QString AssignButton()
{
    return QCoreApplication::translate("DevicesTexts", "映射到所选串口");
}
inline QString RemoveButton()
{
    return QCoreApplication::translate("DevicesTexts", "删除映射");
}
inline QString RefreshButton()
{
    return QCoreApplication::translate("DevicesTexts", "刷新");
}
inline QString ComLabel()
{
    return QCoreApplication::translate("DevicesTexts", "串口：");
}
inline QString OkButton()
{
    return QCoreApplication::translate("DevicesTexts", "确定");
}
inline QString CancelButton()
{
    return QCoreApplication::translate("DevicesTexts", "取消");
}

// The file could not be read in full; saving would drop what it holds after the fault.
inline QString PortsSetUnreadable(const QString& problem)
{
    // Tells the user to repair or delete the file before saving. ReasonPortsSet() reports the same
    // trouble without that demand, for places where nothing is being saved.
    return QCoreApplication::translate("DevicesTexts",
                                       "ports.set 无法完整读取（%1），请先修正或删除该文件，再保存映射")
        .arg(problem);
}
inline QString PortsSetNotSaved(const QString& problem)
{
    return QCoreApplication::translate("DevicesTexts", "ports.set 未能保存：%1").arg(problem);
}

// Tooltip of the port list: the device behind the selected name and its state.
inline QString PortTooltip(int number, const QString& device, const QString& state)
{
    // The number goes in first; device and state then go in together in one pass, so a percent
    // sign in a device name cannot be taken for a marker. COM3 on /dev/ttyUSB0 gives "COM3:
    // /dev/ttyUSB0（存在，可以打开）" with StateMayOpen().
    return QCoreApplication::translate("DevicesTexts", "COM%1: %2（%3）").arg(number).arg(device, state);
}
inline QString StateMayOpen()
{
    return QCoreApplication::translate("DevicesTexts", "存在，可以打开");
}
// The same source text as Absent(), so both share one translation, which has to suit the table
// cell as well as the tooltip.
inline QString StateMissing()
{
    return QCoreApplication::translate("DevicesTexts", "不存在");
}
inline QString StateNoPermission()
{
    return QCoreApplication::translate("DevicesTexts", "存在，当前用户无权打开");
}
inline QString StateNotSerial()
{
    return QCoreApplication::translate("DevicesTexts", "存在，但不是串口设备");
}
inline QString StateLinkLoop()
{
    return QCoreApplication::translate("DevicesTexts", "符号链接形成循环，到不了设备");
}
inline QString StateWithPortsSetProblem(const QString& state, const QString& problem)
{
    // Wraps a state that is already worded, and the result can be passed to PortTooltip() as its
    // state. That keeps the device's own state visible beside the trouble with the file.
    return QCoreApplication::translate("DevicesTexts", "%1；ports.set 无法完整读取：%2").arg(state, problem);
}

// The line added below the warning of a refused opening.
inline QString ReasonMissing(const QString& device)
{
    return QCoreApplication::translate("DevicesTexts",
                                       "%1：设备不存在。请检查连接，或在状态栏的“串口映射”中为该串口选择设备")
        .arg(device);
}
inline QString ReasonLinkLoop(const QString& device)
{
    return QCoreApplication::translate(
               "DevicesTexts",
               "%1：符号链接形成循环，到不了设备。请在状态栏的“串口映射”中为该串口重新选择设备")
        .arg(device);
}
// The device's owner, group and mode (four octal digits), then the fix that fits them.
inline QString ReasonNoPermission(const QString& device, const QString& owner, const QString& group,
                                  const QString& mode, const QString& advice)
{
    // The advice is a finished, translated sentence from one of the Advice functions below. All
    // five values go in with one call, so no text inside one of them is searched for markers
    // again.
    return QCoreApplication::translate("DevicesTexts",
                                       "%1：当前用户无权打开（属主 %2，属组 %3，权限 %4）。%5")
        .arg(device, owner, group, mode, advice);
}
inline QString AdviceJoinGroup(const QString& group, const QString& user)
{
    // %1 stands twice, once in the sentence and once in the command, so both name the same group.
    // The a in -aG matters: without it usermod would replace the user's other supplementary groups
    // instead of adding one.
    return QCoreApplication::translate("DevicesTexts",
                                       "把当前用户加入 %1 组：sudo usermod -aG %1 %2，然后重新登录")
        .arg(group, user);
}
inline QString AdviceLogInAgain(const QString& group)
{
    // For a user already listed in the group whose session is older than that entry. A process
    // gets its groups at login, so joining again would change nothing.
    return QCoreApplication::translate("DevicesTexts",
                                       "当前用户已加入 %1 组，但本次登录还未生效：请注销后重新登录")
        .arg(group);
}
inline QString AdviceOwnerBits(const QString& device)
{
    // Linux looks at the owner's bits first and does not go on to the group's when the user is the
    // owner. With mode 0060 the owner is refused even as a member of the group, so the advice is
    // chmod and not a group.
    return QCoreApplication::translate("DevicesTexts", "设备属于当前用户，但属主没有读写权限：chmod u+rw %1")
        .arg(device);
}
inline QString AdviceAdministrator()
{
    // For a device whose group would not help even a member, for example mode 0600. The udev rule
    // gives it a usable group and has to come first; joining that group comes after.
    return QCoreApplication::translate("DevicesTexts",
                                       "加入用户组无济于事：请管理员用 udev 规则给该设备一个可读写的组（例如 "
                                       "GROUP=\"dialout\", MODE=\"0660\"），再把当前用户加入该组");
}
inline QString AdviceBeyondMode()
{
    // For the case where owner, group and mode would all let the user in and the opening is still
    // refused for lack of permission. It names the places left to look, as no change of group or
    // mode would help.
    return QCoreApplication::translate("DevicesTexts",
                                       "权限位已允许当前用户读写，拒绝来自别处：访问控制列表（getfacl "
                                       "可查）、安全模块，或以 nodev 挂载的文件系统");
}
inline QString ReasonNotSerial(const QString& device)
{
    return QCoreApplication::translate("DevicesTexts", "%1：不是串口设备").arg(device);
}
inline QString ReasonBusy(const QString& device)
{
    return QCoreApplication::translate("DevicesTexts", "%1：另一个程序正占用该串口").arg(device);
}
inline QString ReasonBusyBy(const QString& device, const QString& holders)
{
    // The holders come in already worded and joined: Holder("screen", 1234) gives "程序 screen（进程号
    // 1234）", and several are put together with HolderSeparator(). When no holder is known,
    // ReasonBusy() is the text to use, or the sentence would lack its subject.
    return QCoreApplication::translate("DevicesTexts", "%1：%2正占用该串口，请先关闭它").arg(device, holders);
}
inline QString Holder(const QString& program, qint64 pid)
{
    return QCoreApplication::translate("DevicesTexts", "程序 %1（进程号 %2）").arg(program).arg(pid);
}
inline QString HolderSeparator()
{
    return QCoreApplication::translate("DevicesTexts", "、");
}
inline QString ReasonOther(const QString& device, const QString& error)
{
    return QCoreApplication::translate("DevicesTexts", "%1：无法打开（%2）").arg(device, error);
}
inline QString ReasonNoDevice(int number)
{
    // Names the port by its number, because there is no device path to show.
    return QCoreApplication::translate("DevicesTexts", "COM%1 没有对应的设备").arg(number);
}
inline QString ReasonPortsSet(const QString& problem)
{
    return QCoreApplication::translate("DevicesTexts", "ports.set 无法完整读取：%1").arg(problem);
}

// Status bar: the device of the open port went away and is waited for.
inline QString PortUnplugged(int number)
{
    // Says that the program is waiting, so it fits only while reopening is still being tried;
    // PortReopened() is its counterpart and also names the device.
    return QCoreApplication::translate("DevicesTexts", "COM%1 的设备已拔出，等待重新连接").arg(number);
}
// Status bar: the vanished device came back and its port is open again.
inline QString PortReopened(int number, const QString& device)
{
    return QCoreApplication::translate("DevicesTexts", "COM%1（%2）已重新连接并打开").arg(number).arg(device);
}

// Network lines in the port map window.
inline QString NetworkLineLabel()
{
    return QCoreApplication::translate("DevicesTexts", "网络线路：");
}
inline QString NetworkLinePlaceholder()
{
    // The three forms match, in this order, the descriptions in SerialServerRaw(),
    // SerialServerTelnet() and ModbusTcpGateway(). The schemes are typed by the user, so a
    // translation may change the words for host and port but not the part before them.
    return QCoreApplication::translate("DevicesTexts",
                                       "tcp://主机:端口、rfc2217://主机:端口 或 mbtcp://主机:端口");
}
inline QString AssignNetworkButton()
{
    return QCoreApplication::translate("DevicesTexts", "映射到网络线路");
}
inline QString SerialServerRaw()
{
    return QCoreApplication::translate("DevicesTexts", "串口服务器（RTU 直通 TCP）");
}
inline QString SerialServerTelnet()
{
    return QCoreApplication::translate("DevicesTexts", "串口服务器（RFC 2217，远端设置通信参数）");
}
inline QString ModbusTcpGateway()
{
    // Modbus TCP has a unit identifier in its header, and the gateway uses it to reach the station
    // on the serial side; that is why the station number still counts on such a line.
    return QCoreApplication::translate("DevicesTexts", "Modbus TCP 网关（站号作单元号）");
}
inline QString OnTheNetwork()
{
    return QCoreApplication::translate("DevicesTexts", "网络");
}

} // namespace DevicesTexts
