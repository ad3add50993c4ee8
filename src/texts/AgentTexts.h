/*
 * Supplies what the agent prints or logs: its usage, complaints about the command line and
 * settings, and reports on the port and the polling. Each function looks its text up by the
 * Chinese source, so the translator for the chosen language has to be installed before the first
 * message is asked for; until then the Chinese source comes back. Limits and option names stand in
 * the texts as plain words and are not tied to the code that enforces them.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// The headless agent's own words. The agent speaks English unless --lang zh
// asks for Chinese; like every added text the source is Chinese.
namespace AgentTexts {

inline QString Usage()
{
    // The compiler joins the pieces into one literal, so the whole usage is a single translation
    // entry and a change to one line means translating it all again. There is no line break at the
    // end; the caller adds it if needed. A new option has to be added here by hand.
    return QCoreApplication::translate(
        "AgentTexts",
        "用法：vx2810-agent [--folder 文件夹] [--interval 毫秒] [--record] [--lang en|zh]\n"
        "       vx2810-agent --once [--json]   轮询一次，回复正确时退出码为 0\n"
        "       vx2810-agent --check           读所有设置文件并报告，不轮询\n"
        "       vx2810-agent --help\n"
        "mqtt.ini 的 url 可列出几个服务器，用逗号隔开：url=mqtts://a:8883,mqtts://b:8883");
}
inline QString UnknownOption(const QString& option)
{
    return QCoreApplication::translate("AgentTexts", "不认识的参数 %1（--help 列出所有参数）").arg(option);
}
inline QString ValueMissing(const QString& option)
{
    return QCoreApplication::translate("AgentTexts", "参数 %1 后面缺少值").arg(option);
}
inline QString GivenTwice(const QString& option)
{
    return QCoreApplication::translate("AgentTexts", "参数 %1 只能给一次").arg(option);
}
inline QString BadInterval(const QString& value)
{
    // The value is text, as typed, so a word that is no number can be quoted back as well as a
    // number out of range. The limits 0 and 3600000 (one hour) are fixed in the sentence and must
    // change together with the check.
    return QCoreApplication::translate("AgentTexts", "--interval 应为 0 到 3600000 毫秒，不能是 %1").arg(value);
}
inline QString BadLang(const QString& value)
{
    return QCoreApplication::translate("AgentTexts", "--lang 只能是 en 或 zh，不能是 %1").arg(value);
}
inline QString JsonWithoutOnce()
{
    return QCoreApplication::translate("AgentTexts", "--json 只与 --once 一起用");
}
inline QString NoReply()
{
    return QCoreApplication::translate("AgentTexts", "仪器没有正确回复");
}
inline QString NothingToDo()
{
    // The one text here returned with its marker still open: %1 stays in the result until the
    // caller fills in, with arg(), the name of what does not exist.
    return QCoreApplication::translate("AgentTexts",
                                       "%1 不存在：读数无处发布；只记录读数时请给 --record");
}
inline QString FolderUnusable(const QString& folder, const QString& why)
{
    return QCoreApplication::translate("AgentTexts", "文件夹 %1 无法使用：%2").arg(folder, why);
}
// A clause that names no folder, so it can stand after the colon of FolderUnusable() as the why.
inline QString NotWritable()
{
    return QCoreApplication::translate("AgentTexts", "无法在其中写文件");
}
inline QString SettingsGood()
{
    return QCoreApplication::translate("AgentTexts", "设置文件都可以使用");
}
inline QString SettingsBad(int count)
{
    return QCoreApplication::translate("AgentTexts", "设置文件有 %1 处问题，代理无法这样运行").arg(count);
}
inline QString Started()
{
    return QCoreApplication::translate("AgentTexts", "串口已打开，开始轮询");
}
inline QString Stopped()
{
    return QCoreApplication::translate("AgentTexts", "轮询已停止，串口已释放");
}
inline QString WatchdogTooShort()
{
    return QCoreApplication::translate("AgentTexts",
                                       "服务的 WatchdogSec 短于两次轮询的间隔：请加长 WatchdogSec 或缩短 --interval");
}
inline QString Connected()
{
    return QCoreApplication::translate("AgentTexts", "已连接到消息服务器");
}
inline QString LastPoll(const QString& station, const QString& verdict)
{
    return QCoreApplication::translate("AgentTexts", "站 %1 最近一次轮询：%2").arg(station, verdict);
}
inline QString PortMissing(const QString& device)
{
    // Points to ports.set, since the agent has no window to choose a device in;
    // DevicesTexts::ReasonMissing() sends the user to the port map window instead.
    return QCoreApplication::translate("AgentTexts", "%1：设备不存在。请检查连接，或在 ports.set 中为该串口指定设备")
        .arg(device);
}
inline QString PortLinkLoop(const QString& device)
{
    return QCoreApplication::translate("AgentTexts", "%1：符号链接形成循环，到不了设备。请在 ports.set 中重新指定设备")
        .arg(device);
}
inline QString PortNoPermission(const QString& device, const QString& owner, const QString& group, const QString& mode)
{
    // %3 stands twice in the text and arg() replaces both, so the group to join is the same one
    // shown as the device's group.
    return QCoreApplication::translate(
               "AgentTexts",
               "%1：代理的用户无权打开（属主 %2，属组 %3，权限 %4）。请把该用户加入属组 %3，或在服务的 DeviceAllow 中允许该设备")
        .arg(device, owner, group, mode);
}

} // namespace AgentTexts
