#pragma once

#include <QCoreApplication>
#include <QString>

// Texts of publishing as a Sparkplug B edge node: mqtt.ini's group and primary host, and what a
// host's command or state that cannot be taken is told as.
namespace SparkplugTexts {

inline QString NoGroup()
{
    return QCoreApplication::translate("SparkplugTexts", "format=sparkplug 需要 group=（Sparkplug 的组名），发布已关闭");
}
inline QString BadGroup()
{
    return QCoreApplication::translate("SparkplugTexts", "group 不能为空，也不能含空格、/、+ 或 #");
}
inline QString BadPrimaryHost()
{
    return QCoreApplication::translate("SparkplugTexts", "primary_host 不能含空格、/、+ 或 #");
}
inline QString SparkplugOnly()
{
    return QCoreApplication::translate("SparkplugTexts", "“%1”只用于 format=sparkplug，此行不用");
}
// A command from the host (NCMD) or the host's state that was not taken: %1 why.
inline QString CommandRefused()
{
    return QCoreApplication::translate("SparkplugTexts", "主机发来的命令未执行：%1");
}
inline QString NotPayload()
{
    return QCoreApplication::translate("SparkplugTexts", "不是 Sparkplug B 的数据");
}
inline QString TooLarge()
{
    return QCoreApplication::translate("SparkplugTexts", "超过 %1 字节");
}
inline QString UnknownCommand()
{
    return QCoreApplication::translate("SparkplugTexts", "不认识的命令“%1”");
}
inline QString RebirthNotBoolean()
{
    return QCoreApplication::translate("SparkplugTexts", "重新上线命令的值应为布尔值 true");
}
inline QString BadHostState()
{
    return QCoreApplication::translate("SparkplugTexts", "主机状态应为 {\"online\":true 或 false,\"timestamp\":毫秒}");
}

// %1 the file that keeps the number of the edge node's last connection.
inline QString BdSeqUnreadable()
{
    return QCoreApplication::translate("SparkplugTexts", "%1 不是上次连接的序号，从 0 开始");
}
inline QString BdSeqUnwritable()
{
    return QCoreApplication::translate("SparkplugTexts", "%1 无法写入：下次启动时主机可能把旧连接的断开当作这次的");
}

} // namespace SparkplugTexts
