/*
 * Gives the names and descriptions of controls as translated strings, each looked up at the moment
 * its function is called. The Chinese literal is both the lookup key and the text returned when no
 * translation is found, so editing one loses its translation until the translation files follow.
 * Nothing is cached here: after a change of language the caller has to ask again and set the new
 * text on its control. Functions with an argument only fill it into the text; they check no range
 * and choose no state, which stays with the caller.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// What a screen reader says for a control whose caption does not say what it
// is for (a box beside its label, one of four like buttons, a picture), and
// the lamp's state in words.
namespace AccessTexts {

// Inline, because a header may be included by several source files; without it the linker would
// meet more than one definition of the same function.
inline QString SentFrame()
{
    return QCoreApplication::translate("AccessTexts", "发送的命令帧");
}
inline QString ReceivedFrame()
{
    return QCoreApplication::translate("AccessTexts", "接收的命令帧");
}
// %1 the caption of the box's label, e.g. 设备地址.
inline QString PollBox(const QString& caption)
{
    // The prefix 采集 is what tells this box from one with the same caption in ParameterBox(): 设备地址
    // becomes "采集 设备地址" here and "参数 设备地址" there.
    return QCoreApplication::translate("AccessTexts", "采集 %1").arg(caption);
}
inline QString ParameterBox(const QString& caption)
{
    return QCoreApplication::translate("AccessTexts", "参数 %1").arg(caption);
}
inline QString PortList()
{
    return QCoreApplication::translate("AccessTexts", "串口号");
}
inline QString BaudList()
{
    return QCoreApplication::translate("AccessTexts", "波特率");
}
// The line edit of an editable list, %1 the list's name: a value may be typed there.
inline QString TypedEntry(const QString& list)
{
    // The list's name comes in already translated, so the result of PortList() or BaudList() can
    // be passed on: "串口号" becomes "串口号（可输入）".
    return QCoreApplication::translate("AccessTexts", "%1（可输入）").arg(list);
}
inline QString SavePort()
{
    return QCoreApplication::translate("AccessTexts", "保存串口设置");
}
// Names the lamp itself and stays the same whatever its colour; the three functions after it give
// the state. Each of those says the colour and its meaning together, so the state can be
// understood without seeing the lamp.
inline QString Lamp()
{
    return QCoreApplication::translate("AccessTexts", "采集状态指示灯");
}
inline QString LampRed()
{
    return QCoreApplication::translate("AccessTexts", "红灯：未连接或无应答");
}
inline QString LampYellow()
{
    return QCoreApplication::translate("AccessTexts", "黄灯：已发送，等待应答");
}
inline QString LampGreen()
{
    return QCoreApplication::translate("AccessTexts", "绿灯：应答正常");
}
inline QString PollCounter()
{
    return QCoreApplication::translate("AccessTexts", "采集次数");
}
// %1 the channel, 1 to 4.
inline QString Reading(int channel)
{
    // The number is put in as it comes, with no shift: a caller that counts channels from 0 has to
    // add 1 first.
    return QCoreApplication::translate("AccessTexts", "通道%1 读数").arg(channel);
}
inline QString ChannelBox(int channel, const QString& caption)
{
    // The channel goes in before the caption. Each arg() replaces the lowest marker left, so in
    // the other order a caption holding something like %2 would be taken for a marker; put in
    // last, it is left as it is.
    return QCoreApplication::translate("AccessTexts", "通道%1 %2").arg(channel).arg(caption);
}
inline QString MakerPicture()
{
    return QCoreApplication::translate("AccessTexts", "制造商图片");
}
inline QString MakerPictureDescription()
{
    // The model number is part of the lookup key, not an argument, so a change of model means a
    // new source text and a new translation.
    return QCoreApplication::translate("AccessTexts", "VX2810-4 仪器正面与制造商标志");
}

inline QString HistoryChannel()
{
    return QCoreApplication::translate("AccessTexts", "按通道筛选");
}
inline QString HistoryOperator()
{
    return QCoreApplication::translate("AccessTexts", "按操作员筛选");
}
inline QString HistoryFrom()
{
    return QCoreApplication::translate("AccessTexts", "起始时间");
}
inline QString HistoryTo()
{
    return QCoreApplication::translate("AccessTexts", "结束时间");
}
inline QString HistoryTable()
{
    return QCoreApplication::translate("AccessTexts", "参数写入记录");
}
inline QString TrafficTable()
{
    return QCoreApplication::translate("AccessTexts", "通信帧");
}
// One letter away from StationsTable() further down, but another text: this one speaks of
// statistics per station, that one of readings and counts.
inline QString StationTable()
{
    return QCoreApplication::translate("AccessTexts", "各站统计");
}
inline QString DeviceTable()
{
    return QCoreApplication::translate("AccessTexts", "串口设备");
}
inline QString TrendChart()
{
    return QCoreApplication::translate("AccessTexts", "读数曲线");
}
inline QString TrendLoading()
{
    return QCoreApplication::translate("AccessTexts", "读取进度");
}
inline QString UserName()
{
    return QCoreApplication::translate("AccessTexts", "用户名");
}
inline QString Password()
{
    return QCoreApplication::translate("AccessTexts", "密码");
}
inline QString Remember()
{
    return QCoreApplication::translate("AccessTexts", "记住用户名和密码");
}
inline QString LogIn()
{
    return QCoreApplication::translate("AccessTexts", "登录");
}
inline QString CancelLogIn()
{
    return QCoreApplication::translate("AccessTexts", "取消登录");
}

// The status bar's buttons of the several stations and the alarms.
inline QString ScanButtonDescription()
{
    return QCoreApplication::translate("AccessTexts", "打开“查找仪表”窗口：在所选波特率和站号范围内查找线路上的仪表");
}
// %1 the alarms active now.
inline QString AlarmPane(int active)
{
    // The count goes in through %n rather than a numbered marker, so a translation can hold a
    // singular and a plural form and Qt picks by the number. Without a translation the number is
    // still filled in: 3 gives "报警 3 条".
    return QCoreApplication::translate("AccessTexts", "报警 %n 条", nullptr, active);
}
// A text of its own for zero. AlarmPane(0) would say "报警 0 条", so the caller has to test the count
// and choose.
inline QString AlarmPaneNone()
{
    return QCoreApplication::translate("AccessTexts", "无报警");
}
// %1 the alarms that wait for acknowledgement (red).
inline QString AlarmPaneUnacknowledged(int unacknowledged)
{
    // Takes only the alarms still waiting, not the total that AlarmPane() takes. When none waits
    // but some are active, AlarmPaneAcknowledged() is the text that fits.
    return QCoreApplication::translate("AccessTexts", "红色：%1 条未确认").arg(unacknowledged);
}
inline QString AlarmPaneAcknowledged()
{
    return QCoreApplication::translate("AccessTexts", "黄色：全部已确认");
}

// The window "查找仪表".
inline QString ScanSpeed(int baud)
{
    // The speed is part of the name, so several speed boxes side by side can be told apart: 9600
    // gives "查找波特率 9600".
    return QCoreApplication::translate("AccessTexts", "查找波特率 %1").arg(baud);
}
inline QString ScanFirstStation()
{
    return QCoreApplication::translate("AccessTexts", "起始站号");
}
inline QString ScanLastStation()
{
    return QCoreApplication::translate("AccessTexts", "结束站号");
}
inline QString ScanTurnaround()
{
    // The unit is spoken as part of the name, since the value in the box is a bare number.
    return QCoreApplication::translate("AccessTexts", "应答余量（毫秒）");
}
inline QString ScanStart()
{
    return QCoreApplication::translate("AccessTexts", "开始查找");
}
inline QString ScanStop()
{
    return QCoreApplication::translate("AccessTexts", "停止查找");
}
inline QString ScanUse()
{
    return QCoreApplication::translate("AccessTexts", "使用所选设备的波特率和站号");
}
inline QString ScanProgress()
{
    return QCoreApplication::translate("AccessTexts", "查找进度");
}
inline QString ScanFinds()
{
    return QCoreApplication::translate("AccessTexts", "找到的设备");
}

// The windows "多站监视" and "线路时序".
inline QString StationsTable()
{
    return QCoreApplication::translate("AccessTexts", "各站读数与计数");
}
inline QString TurnaroundTable()
{
    return QCoreApplication::translate("AccessTexts", "各站应答延迟与轮询下限");
}

// The windows "报警" and "报警设置".
inline QString AlarmTable()
{
    return QCoreApplication::translate("AccessTexts", "当前报警");
}
inline QString AcknowledgeAlarm()
{
    return QCoreApplication::translate("AccessTexts", "确认所选报警");
}
inline QString AcknowledgeAllAlarms()
{
    return QCoreApplication::translate("AccessTexts", "确认全部报警");
}
inline QString OpenAlarmSettings()
{
    return QCoreApplication::translate("AccessTexts", "打开报警设置");
}
inline QString AlarmRules()
{
    return QCoreApplication::translate("AccessTexts", "报警规则");
}
// %1 the rule's row, from 1.
inline QString AlarmRuleKind(int row)
{
    // A table row counted from 0 needs 1 added before the call: the first row is passed as 1 and
    // gives "第 1 条规则的类型".
    return QCoreApplication::translate("AccessTexts", "第 %1 条规则的类型").arg(row);
}
inline QString AddAlarmRule()
{
    return QCoreApplication::translate("AccessTexts", "添加规则");
}
inline QString RemoveAlarmRule()
{
    return QCoreApplication::translate("AccessTexts", "删除所选规则");
}
inline QString SaveAlarmRules()
{
    return QCoreApplication::translate("AccessTexts", "保存规则");
}
inline QString CloseAlarmSettings()
{
    return QCoreApplication::translate("AccessTexts", "关闭报警设置");
}

} // namespace AccessTexts
