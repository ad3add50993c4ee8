#pragma once

#include <QString>

// Texts of the alarms: the status bar's pane, the window "报警", the window
// "报警设置" and the messages about alarms.set and alarms.csv.
namespace AlarmTexts {

// The pane: the count in text, so it reads the same without its colour.
inline QString Pane(int active)
{
    return QStringLiteral("报警 %1").arg(active);
}
inline const QString PaneTip = QStringLiteral("处于报警中的条数；单击打开“报警”窗口");

inline const QString WindowTitle = QStringLiteral("报警");
inline const QString SettingsTitle = QStringLiteral("报警设置");
inline const QString SettingsButton = QStringLiteral("报警设置");

// Columns of the alarm table, left to right.
inline const QString ColumnChannel = QStringLiteral("通道");
inline const QString ColumnKind = QStringLiteral("类型");
inline const QString ColumnLimit = QStringLiteral("限值");
inline const QString ColumnValue = QStringLiteral("当前值");
inline const QString ColumnSince = QStringLiteral("起始时间");
inline const QString ColumnState = QStringLiteral("状态");

// Columns of the settings table.
inline const QString ColumnDeadband = QStringLiteral("死区");
inline const QString ColumnDelay = QStringLiteral("延时(秒)");

inline const QString AcknowledgeButton = QStringLiteral("确认");
inline const QString AcknowledgeAllButton = QStringLiteral("全部确认");
inline const QString SoundBox = QStringLiteral("新报警时响铃");
inline const QString AddButton = QStringLiteral("添加");
inline const QString RemoveButton = QStringLiteral("删除");
inline const QString SaveButton = QStringLiteral("保存");
inline const QString CloseButton = QStringLiteral("关闭");

inline QString Channel(int channel)
{
    return QStringLiteral("通道%1").arg(channel);
}
inline const QString EveryChannel = QStringLiteral("全部通道");

inline const QString KindHigh = QStringLiteral("高限");
inline const QString KindLow = QStringLiteral("低限");
inline const QString KindStale = QStringLiteral("无读数");
inline QString StaleLimit(int seconds)
{
    return QStringLiteral("%1 秒").arg(seconds);
}
inline const QString NoValue = QStringLiteral("无");

inline const QString StateActiveUnacknowledged = QStringLiteral("报警，未确认");
inline const QString StateActiveAcknowledged = QStringLiteral("报警，已确认");
inline const QString StateClearedUnacknowledged = QStringLiteral("已恢复，未确认");
inline const QString StateNormal = QStringLiteral("正常");

// alarms.set, line by line.
inline QString BadLine(int line, const QString& why)
{
    return QStringLiteral("alarms.set 第 %1 行：%2").arg(line).arg(why);
}
inline const QString FieldCount = QStringLiteral("应为 通道,\"类型\",限值,死区,延时 或 通道,\"stale\",秒数");
inline const QString BadKind = QStringLiteral("类型应为 \"high\"、\"low\" 或 \"stale\"（带引号）");
inline const QString BadChannel = QStringLiteral("通道应为 1 到 4");
inline const QString BadStaleChannel = QStringLiteral("通道应为 0（全部通道）到 4");
inline QString BadLimit(const QString& low, const QString& high)
{
    return QStringLiteral("限值应为 %1 到 %2 之间、至多两位小数的数").arg(low, high);
}
inline QString BadDeadband(const QString& high)
{
    return QStringLiteral("死区应为 0 到 %1 之间、至多两位小数的数").arg(high);
}
inline QString BadDelay(int high)
{
    return QStringLiteral("延时应为 0 到 %1 的整数秒").arg(high);
}
inline QString BadStaleSeconds(int high)
{
    return QStringLiteral("秒数应为 1 到 %1 的整数").arg(high);
}
inline QString TooManyRules(int most)
{
    return QStringLiteral("规则超过 %1 条，其后各行不予采用").arg(most);
}
inline const QString NotText = QStringLiteral("不是文本");
inline QString Unreadable(const QString& problem)
{
    return QStringLiteral("alarms.set 无法读取：%1；采用默认规则").arg(problem);
}
inline QString NotSaved(const QString& problem)
{
    return QStringLiteral("alarms.set 未能保存：%1").arg(problem);
}
inline QString RowProblem(int row, const QString& why)
{
    return QStringLiteral("第 %1 条：%2").arg(row).arg(why);
}

// Where the transitions are kept.
inline QString LogFailed(const QString& path, const QString& problem)
{
    return QStringLiteral("报警记录 %1 写入失败：%2").arg(path, problem);
}

} // namespace AlarmTexts
