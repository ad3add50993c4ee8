#pragma once

#include <QCoreApplication>
#include <QString>

#include <climits>
#include <cstdint>

// Texts of publishing the readings to a broker: mqtt.ini's problems, the
// status-bar pane and its window, and the agent's messages.
namespace TelemetryTexts {

// A line of mqtt.ini: %1 its number, %2 what is wrong with it.
inline QString BadLine()
{
    return QCoreApplication::translate("TelemetryTexts", "mqtt.ini 第 %1 行：%2");
}
inline QString NoEquals()
{
    return QCoreApplication::translate("TelemetryTexts", "应为“名称=值”");
}
inline QString UnknownKey()
{
    return QCoreApplication::translate("TelemetryTexts", "不认识的名称“%1”");
}
inline QString DuplicateKey()
{
    return QCoreApplication::translate("TelemetryTexts", "“%1”已在第 %2 行给出，此行不用");
}
inline QString EmptyValue()
{
    return QCoreApplication::translate("TelemetryTexts", "“%1”没有值");
}
inline QString LineTooLong()
{
    return QCoreApplication::translate("TelemetryTexts", "行太长（超过 %1 个字符）");
}
inline QString BadUrl()
{
    return QCoreApplication::translate("TelemetryTexts",
                                       "地址应为 mqtt://主机:端口 或 mqtts://主机:端口，"
                                       "几个服务器用逗号隔开、不重复，发布已关闭");
}
inline QString NotUtf8()
{
    return QCoreApplication::translate("TelemetryTexts", "含有不是 UTF-8 的字节，此行不用");
}
inline QString NoUrl()
{
    return QCoreApplication::translate("TelemetryTexts", "mqtt.ini 没有给出地址（url），发布已关闭");
}
inline QString BadQos()
{
    return QCoreApplication::translate("TelemetryTexts", "qos 只能是 0 或 1，按 1 发布");
}
inline QString BadFormat()
{
    return QCoreApplication::translate("TelemetryTexts", "format 只能是 json、influx 或 sparkplug，按 json 发布");
}
// %1 the default group commit's milliseconds.
inline QString BadSync()
{
    return QCoreApplication::translate("TelemetryTexts",
                                       "sync 只能是 every、never 或 1 到 60000 的毫秒数，按每 %1 毫秒同步一次");
}
inline QString BadBench()
{
    return QCoreApplication::translate("TelemetryTexts", "台位名称不能为空，也不能含空格、/、+、#");
}
inline QString BadPrefix()
{
    return QCoreApplication::translate("TelemetryTexts",
                                       "主题前缀不能为空，不能以 / 开头或结尾，也不能含空格、+、#");
}
inline QString FileUnreadable()
{
    return QCoreApplication::translate("TelemetryTexts", "文件 %1 无法读取");
}
inline QString PasswordEmpty()
{
    return QCoreApplication::translate("TelemetryTexts", "密码文件 %1 是空的");
}
inline QString NotText()
{
    return QCoreApplication::translate("TelemetryTexts", "mqtt.ini 不是文本文件，发布已关闭");
}
inline QString IniUnreadable()
{
    return QCoreApplication::translate("TelemetryTexts", "mqtt.ini 无法读取，发布已关闭");
}

// The pane in the status bar.
inline QString PaneOff()
{
    return QCoreApplication::translate("TelemetryTexts", "发布");
}
inline QString PaneDisconnected()
{
    return QCoreApplication::translate("TelemetryTexts", "未连接");
}
inline QString PaneConnected()
{
    return QCoreApplication::translate("TelemetryTexts", "已连接");
}
inline QString PanePublished()
{
    return QCoreApplication::translate("TelemetryTexts", "已发布 %1");
}
inline QString PanePending()
{
    return QCoreApplication::translate("TelemetryTexts", "待发 %1");
}
inline QString PaneTip()
{
    return QCoreApplication::translate("TelemetryTexts", "读数发布到消息服务器；点击查看详情");
}

// Why the broker could not be reached or refused the console.
inline QString ErrorWrongPassword()
{
    return QCoreApplication::translate("TelemetryTexts", "用户名或密码不对，服务器拒绝连接");
}
inline QString ErrorNotAuthorized()
{
    return QCoreApplication::translate("TelemetryTexts", "服务器不允许此用户连接");
}
inline QString ErrorUntrusted()
{
    return QCoreApplication::translate("TelemetryTexts", "服务器的证书不受信任，或加密连接无法建立");
}
inline QString ErrorUnreachable()
{
    return QCoreApplication::translate("TelemetryTexts", "服务器无法连接（没有运行或网络不通）");
}
inline QString ErrorNameNotFound()
{
    return QCoreApplication::translate("TelemetryTexts", "找不到服务器名称 %1");
}
inline QString ErrorHostMismatch()
{
    return QCoreApplication::translate("TelemetryTexts", "服务器的证书不是给 %1 的（主机名不符），拒绝连接");
}
inline QString ErrorRefused()
{
    return QCoreApplication::translate("TelemetryTexts", "服务器拒绝连接（代码 %1）");
}
inline QString ErrorLost()
{
    return QCoreApplication::translate("TelemetryTexts", "与服务器的连接中断，正在重新连接");
}
inline QString ErrorClientFiles()
{
    return QCoreApplication::translate("TelemetryTexts", "客户端证书或密钥无法使用");
}

// The outbox on disk.
inline QString OutboxDamaged()
{
    return QCoreApplication::translate("TelemetryTexts",
                                       "待发文件 %1 从第 %2 字节起已损坏，跳过 %3 字节，其后完好的读数照常发送");
}
// %1 the folder, %2 the system's reason, %3 how many readings memory holds.
inline QString OutboxVolatile()
{
    return QCoreApplication::translate(
        "TelemetryTexts", "待发文件夹 %1 无法写入（%2）：读数暂存内存（最多 %3 条）照常发送，断线或重启会丢失");
}
inline QString OutboxWritesAgain()
{
    return QCoreApplication::translate("TelemetryTexts", "待发文件夹 %1 又可写入，读数重新存盘待发");
}
// %1 the folder, %2 the readings not yet sent that were in it.
inline QString OutboxFolderRemoved()
{
    return QCoreApplication::translate("TelemetryTexts", "待发文件夹 %1 被删除，已重新建立；其中 %2 条未发读数丢失");
}
// %1 what is in the way, %2 the segment written instead.
inline QString OutboxNameInTheWay()
{
    return QCoreApplication::translate("TelemetryTexts", "%1 已被占用，读数改写入 %2");
}
// %1 the state file, %2 the next seq, %3 the new epoch.
inline QString OutboxStateRebuilt()
{
    return QCoreApplication::translate("TelemetryTexts",
                                       "待发状态 %1 缺失或损坏，已按待发文件重建：编号从 %2 起，纪元 %3");
}
inline QString OutboxDropped()
{
    return QCoreApplication::translate("TelemetryTexts", "待发读数超过 7 天或 1 GiB，已丢弃最早的 %1 条");
}

// The window opened from the pane.
inline QString WindowTitle()
{
    return QCoreApplication::translate("TelemetryTexts", "发布");
}
inline QString Broker()
{
    return QCoreApplication::translate("TelemetryTexts", "服务器");
}
inline QString Bench()
{
    return QCoreApplication::translate("TelemetryTexts", "台位");
}
inline QString State()
{
    return QCoreApplication::translate("TelemetryTexts", "状态");
}
inline QString LastError()
{
    return QCoreApplication::translate("TelemetryTexts", "最近的问题");
}
inline QString NoError()
{
    return QCoreApplication::translate("TelemetryTexts", "无");
}
inline QString OutboxSize()
{
    return QCoreApplication::translate("TelemetryTexts", "待发文件");
}
// The files keep what the broker has acknowledged until a whole file is: their
// size is not what waits.
inline QString OutboxSizeValue(std::uint64_t waiting, qint64 kib)
{
    const int count = waiting > std::uint64_t(INT_MAX) ? INT_MAX : int(waiting);
    return QCoreApplication::translate("TelemetryTexts", "待发 %n 条；文件占 %1 KiB（含已发出的读数）",
                                       nullptr, count)
        .arg(kib);
}
inline QString Dropped()
{
    return QCoreApplication::translate("TelemetryTexts", "已丢弃");
}
inline QString OffHint()
{
    return QCoreApplication::translate("TelemetryTexts", "没有 mqtt.ini，读数不发布");
}

} // namespace TelemetryTexts
