#pragma once

#include <QString>

// Texts of publishing the readings to a broker: mqtt.ini's problems, the
// status-bar pane and its window, and the agent's messages.
namespace TelemetryTexts {

// A line of mqtt.ini: %1 its number, %2 what is wrong with it.
inline const QString BadLine = QStringLiteral("mqtt.ini 第 %1 行：%2");
inline const QString NoEquals = QStringLiteral("应为“名称=值”");
inline const QString UnknownKey = QStringLiteral("不认识的名称“%1”");
inline const QString DuplicateKey = QStringLiteral("“%1”已在第 %2 行给出，此行不用");
inline const QString EmptyValue = QStringLiteral("“%1”没有值");
inline const QString LineTooLong = QStringLiteral("行太长（超过 %1 个字符）");
inline const QString BadUrl = QStringLiteral("地址应为 mqtt://主机:端口 或 mqtts://主机:端口，发布已关闭");
inline const QString NoUrl = QStringLiteral("mqtt.ini 没有给出地址（url），发布已关闭");
inline const QString BadQos = QStringLiteral("qos 只能是 0 或 1，按 1 发布");
inline const QString BadFormat = QStringLiteral("format 只能是 json 或 influx，按 json 发布");
inline const QString BadBench = QStringLiteral("台位名称不能为空，也不能含空格、/、+、#");
inline const QString BadPrefix = QStringLiteral("主题前缀不能为空，不能以 / 开头或结尾，也不能含空格、+、#");
inline const QString FileUnreadable = QStringLiteral("文件 %1 无法读取");
inline const QString PasswordEmpty = QStringLiteral("密码文件 %1 是空的");
inline const QString NotText = QStringLiteral("mqtt.ini 不是文本文件，发布已关闭");
inline const QString IniUnreadable = QStringLiteral("mqtt.ini 无法读取，发布已关闭");

// The pane in the status bar.
inline const QString PaneOff = QStringLiteral("发布");
inline const QString PaneDisconnected = QStringLiteral("未连接");
inline const QString PaneConnected = QStringLiteral("已连接");
inline const QString PanePublished = QStringLiteral("已发布 %1");
inline const QString PanePending = QStringLiteral("待发 %1");
inline const QString PaneTip = QStringLiteral("读数发布到消息服务器；点击查看详情");

// Why the broker could not be reached or refused the console.
inline const QString ErrorWrongPassword = QStringLiteral("用户名或密码不对，服务器拒绝连接");
inline const QString ErrorNotAuthorized = QStringLiteral("服务器不允许此用户连接");
inline const QString ErrorUntrusted = QStringLiteral("服务器的证书不受信任，或加密连接无法建立");
inline const QString ErrorUnreachable = QStringLiteral("服务器无法连接（没有运行或网络不通）");
inline const QString ErrorNameNotFound = QStringLiteral("找不到服务器名称 %1");
inline const QString ErrorRefused = QStringLiteral("服务器拒绝连接（代码 %1）");
inline const QString ErrorLost = QStringLiteral("与服务器的连接中断，正在重新连接");
inline const QString ErrorClientFiles = QStringLiteral("客户端证书或密钥无法使用");

// The outbox on disk.
inline const QString OutboxDamaged = QStringLiteral("待发文件 %1 从第 %2 字节起已损坏，其后的读数无法发送");
inline const QString OutboxUnwritable = QStringLiteral("待发文件夹 %1 无法写入，此时的读数无法保留待发");
inline const QString OutboxDropped = QStringLiteral("待发读数超过 7 天或 1 GiB，已丢弃最早的 %1 条");

// The window opened from the pane.
inline const QString WindowTitle = QStringLiteral("发布");
inline const QString Broker = QStringLiteral("服务器");
inline const QString Bench = QStringLiteral("台位");
inline const QString State = QStringLiteral("状态");
inline const QString LastError = QStringLiteral("最近的问题");
inline const QString NoError = QStringLiteral("无");
inline const QString OutboxSize = QStringLiteral("待发文件");
inline const QString OutboxSizeValue = QStringLiteral("%1 条，%2 KiB");
inline const QString Dropped = QStringLiteral("已丢弃");
inline const QString OffHint = QStringLiteral("没有 mqtt.ini，读数不发布");

// The headless agent.
inline const QString AgentBadArgument = QStringLiteral("参数 %1 不对：%2");
inline const QString AgentUsage = QStringLiteral(
    "用法：vx2810-agent [--folder 文件夹] [--interval 毫秒] [--record] [--once --json]");
inline const QString AgentNoReply = QStringLiteral("仪器没有正确回复");

} // namespace TelemetryTexts
