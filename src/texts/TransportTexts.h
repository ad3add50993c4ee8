/*
 * Words why a serial or network line could not be opened, set up or used, and what was wrong with
 * a gateway's reply. The functions fill in their values at once and return short reasons without a
 * closing full stop, so that they can stand inside a longer message. They decide nothing: the
 * checks and limits they speak of belong to the callers. Limits and address schemes written into
 * the wording have to be kept in step with those checks by hand.
 */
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
// Used with the system's or device's own reason, in contrast to InvalidSettings(), which has none
// to give and quotes the settings string instead.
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

// The address of a network line in ports.set.
inline QString UnknownScheme(const QString& address)
{
    return QCoreApplication::translate("TransportTexts",
                                       "“%1”不是线路地址：可用 tcp://、rfc2217:// 或 mbtcp://")
        .arg(address);
}
inline QString NoHost(const QString& address)
{
    return QCoreApplication::translate("TransportTexts", "线路地址“%1”没有主机").arg(address);
}
// Covers a port that is absent as well as one out of range; 0 counts as out of range.
inline QString NoNetworkPort(const QString& address)
{
    return QCoreApplication::translate("TransportTexts", "线路地址“%1”没有 1 到 65535 的端口号").arg(address);
}

// Why a network line could not be opened or went away.
inline QString ConnectionRefused(const QString& peer)
{
    return QCoreApplication::translate("TransportTexts", "%1 拒绝连接：那里没有串口服务器或网关在等待")
        .arg(peer);
}
inline QString HostUnknown(const QString& host)
{
    return QCoreApplication::translate("TransportTexts", "找不到主机 %1").arg(host);
}
// Takes whole seconds, so a timeout kept in milliseconds has to be converted first: 5000 ms is
// passed as 5.
inline QString ConnectTimedOut(const QString& peer, int seconds)
{
    return QCoreApplication::translate("TransportTexts", "%1 在 %2 秒内没有接受连接").arg(peer).arg(seconds);
}
inline QString ConnectFailed(const QString& peer, const QString& reason)
{
    return QCoreApplication::translate("TransportTexts", "无法连接 %1：%2").arg(peer, reason);
}
inline QString ConnectionLost(const QString& peer)
{
    return QCoreApplication::translate("TransportTexts", "与 %1 的连接已中断").arg(peer);
}
// The refusal comes from the serial server at the far end of a network line, whereas
// SettingsNotAccepted() speaks of the port itself and carries a reason.
inline QString FarPortRefusedSettings(const QString& settings)
{
    return QCoreApplication::translate("TransportTexts", "串口服务器没有接受通信参数 %1").arg(settings);
}

// What was wrong with a gateway's reply; the reply is judged bad or dropped.
inline QString GatewayProtocol(int protocol)
{
    return QCoreApplication::translate("TransportTexts", "网关回复的协议号是 %1，不是 0").arg(protocol);
}
inline QString GatewayLength(int length)
{
    return QCoreApplication::translate("TransportTexts", "网关回复的长度 %1 不可能").arg(length);
}
// Both parameters are int, so swapping them compiles without complaint. The received number comes
// first: got 4 and awaited 5 read "事务号 4，应为 5".
inline QString GatewayTransaction(int got, int awaited)
{
    return QCoreApplication::translate("TransportTexts",
                                       "网关回复的是另一次请求（事务号 %1，应为 %2），已丢弃")
        .arg(got)
        .arg(awaited);
}
// Differs from GatewayLength(): here the length may be possible in itself but disagrees with the
// byte count inside the reply.
inline QString GatewayByteCount()
{
    return QCoreApplication::translate("TransportTexts", "网关回复的字节数与其长度不符");
}

// Concerns the request, not the reply: its check value was already wrong, so nothing went out to
// the gateway.
inline QString InvalidFrame()
{
    return QCoreApplication::translate("TransportTexts", "请求的校验值不对，没有发往网关");
}

// The adapter hears its own transmission; its echo is dropped.
inline QString LineEchoes()
{
    return QCoreApplication::translate("TransportTexts", "线路回送请求（半双工回声），已自动滤除");
}

} // namespace TransportTexts
