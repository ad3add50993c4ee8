#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Texts of the alarms: the status bar's pane, the window "报警", the window
// "报警设置" and the messages about alarms.set and alarms.csv.
namespace AlarmTexts {

// The pane: the count in text, so it reads the same without its colour.
inline QString Pane(int active)
{
    return QCoreApplication::translate("AlarmTexts", "报警 %1").arg(active);
}
inline QString PaneTip()
{
    return QCoreApplication::translate("AlarmTexts", "处于报警中的条数；单击打开“报警”窗口");
}

inline QString WindowTitle()
{
    return QCoreApplication::translate("AlarmTexts", "报警");
}
inline QString SettingsTitle()
{
    return QCoreApplication::translate("AlarmTexts", "报警设置");
}
inline QString SettingsButton()
{
    return QCoreApplication::translate("AlarmTexts", "报警设置");
}

// Columns of the alarm table, left to right.
inline QString ColumnChannel()
{
    return QCoreApplication::translate("AlarmTexts", "通道");
}
inline QString ColumnKind()
{
    return QCoreApplication::translate("AlarmTexts", "类型");
}
inline QString ColumnLimit()
{
    return QCoreApplication::translate("AlarmTexts", "限值");
}
inline QString ColumnValue()
{
    return QCoreApplication::translate("AlarmTexts", "当前值");
}
inline QString ColumnSince()
{
    return QCoreApplication::translate("AlarmTexts", "起始时间");
}
inline QString ColumnState()
{
    return QCoreApplication::translate("AlarmTexts", "状态");
}

// Columns of the settings table: the limit's column holds a stale rule's seconds.
inline QString ColumnLimitOrSeconds()
{
    return QCoreApplication::translate("AlarmTexts", "限值 / 无读数秒数");
}
inline QString ColumnDeadband()
{
    return QCoreApplication::translate("AlarmTexts", "死区");
}
inline QString ColumnDelay()
{
    return QCoreApplication::translate("AlarmTexts", "延时(秒)");
}

inline QString AcknowledgeButton()
{
    return QCoreApplication::translate("AlarmTexts", "确认");
}
inline QString AcknowledgeAllButton()
{
    return QCoreApplication::translate("AlarmTexts", "全部确认");
}
inline QString SoundBox()
{
    return QCoreApplication::translate("AlarmTexts", "新报警时响铃");
}
inline QString AddButton()
{
    return QCoreApplication::translate("AlarmTexts", "添加");
}
inline QString RemoveButton()
{
    return QCoreApplication::translate("AlarmTexts", "删除");
}
inline QString SaveButton()
{
    return QCoreApplication::translate("AlarmTexts", "保存");
}
inline QString CloseButton()
{
    return QCoreApplication::translate("AlarmTexts", "关闭");
}

inline QString Channel(int channel)
{
    return QCoreApplication::translate("AlarmTexts", "通道%1").arg(channel);
}
inline QString EveryChannel()
{
    return QCoreApplication::translate("AlarmTexts", "全部通道");
}

inline QString KindHigh()
{
    return QCoreApplication::translate("AlarmTexts", "高限");
}
inline QString KindLow()
{
    return QCoreApplication::translate("AlarmTexts", "低限");
}
inline QString KindStale()
{
    return QCoreApplication::translate("AlarmTexts", "无读数");
}
// A stale rule's time in the column of the limits: it says what it counts.
inline QString StaleLimit(int seconds)
{
    return QCoreApplication::translate("AlarmTexts", "无读数 %n 秒", nullptr, seconds);
}
// The window "报警" while a scan holds the line.
inline QString StalenessHeld()
{
    return QCoreApplication::translate(
        "AlarmTexts", "“查找仪表”占用线路，其间没有采集：无读数报警暂停计时，查找结束后接着计时。");
}
inline QString NoValue()
{
    return QCoreApplication::translate("AlarmTexts", "无");
}

inline QString StateActiveUnacknowledged()
{
    return QCoreApplication::translate("AlarmTexts", "报警，未确认");
}
inline QString StateActiveAcknowledged()
{
    return QCoreApplication::translate("AlarmTexts", "报警，已确认");
}
inline QString StateClearedUnacknowledged()
{
    return QCoreApplication::translate("AlarmTexts", "已恢复，未确认");
}
inline QString StateNormal()
{
    return QCoreApplication::translate("AlarmTexts", "正常");
}

// alarms.set, line by line.
inline QString BadLine(int line, const QString& why)
{
    return QCoreApplication::translate("AlarmTexts", "alarms.set 第 %1 行：%2").arg(line).arg(why);
}
inline QString FieldCount()
{
    return QCoreApplication::translate("AlarmTexts", "应为 通道,\"类型\",限值,死区,延时 或 通道,\"stale\",秒数");
}
inline QString BadKind()
{
    return QCoreApplication::translate("AlarmTexts", "类型应为 \"high\"、\"low\" 或 \"stale\"（带引号）");
}
inline QString BadChannel()
{
    return QCoreApplication::translate("AlarmTexts", "通道应为 1 到 4");
}
inline QString BadStaleChannel()
{
    return QCoreApplication::translate("AlarmTexts", "通道应为 0（全部通道）到 4");
}
inline QString BadLimit(const QString& low, const QString& high)
{
    return QCoreApplication::translate("AlarmTexts", "限值应为 %1 到 %2 之间、至多两位小数的数").arg(low, high);
}
inline QString BadDeadband(const QString& high)
{
    return QCoreApplication::translate("AlarmTexts", "死区应为 0 到 %1 之间、至多两位小数的数").arg(high);
}
inline QString BadDelay(int high)
{
    return QCoreApplication::translate("AlarmTexts", "延时应为 0 到 %1 的整数秒").arg(high);
}
inline QString BadStaleSeconds(int high)
{
    return QCoreApplication::translate("AlarmTexts", "秒数应为 1 到 %1 的整数").arg(high);
}
inline QString TooManyRules(int most)
{
    return QCoreApplication::translate("AlarmTexts", "规则超过 %1 条，其后各行不予采用").arg(most);
}
// A rule that clashes with an earlier one, %1 (LineRef in alarms.set, RuleRef in the window).
inline QString SameAs(const QString& earlier)
{
    return QCoreApplication::translate("AlarmTexts", "与%1的规则通道、类型和限值相同，每次报警会报两遍")
        .arg(earlier);
}
// %1 the low limit, %2 the high limit, %3 the rule of the high limit.
inline QString LowAboveHigh(const QString& low, const QString& high, const QString& earlier)
{
    return QCoreApplication::translate("AlarmTexts",
                                       "低限 %1 高于%3的同一通道高限 %2，其间的读数会同时触发两者")
        .arg(low, high, earlier);
}
inline QString LineRef(int line)
{
    return QCoreApplication::translate("AlarmTexts", "第 %1 行").arg(line);
}
inline QString RuleRef(int row)
{
    return QCoreApplication::translate("AlarmTexts", "第 %1 条").arg(row);
}
inline QString NotText()
{
    return QCoreApplication::translate("AlarmTexts", "不是文本");
}
// Every problem of alarms.set on the one line of the status bar.
inline QString Problems(const QStringList& problems)
{
    return problems.join(QCoreApplication::translate("AlarmTexts", "；"));
}
inline QString Unreadable(const QString& problem)
{
    return QCoreApplication::translate("AlarmTexts", "alarms.set 无法读取：%1；采用默认规则").arg(problem);
}
inline QString NotSaved(const QString& problem)
{
    return QCoreApplication::translate("AlarmTexts", "alarms.set 未能保存：%1").arg(problem);
}
inline QString RowProblem(int row, const QString& why)
{
    return QCoreApplication::translate("AlarmTexts", "第 %1 条：%2").arg(row).arg(why);
}

// Where the transitions are kept.
inline QString LogFailed(const QString& path, const QString& problem)
{
    return QCoreApplication::translate("AlarmTexts", "报警记录 %1 写入失败：%2").arg(path, problem);
}

} // namespace AlarmTexts
