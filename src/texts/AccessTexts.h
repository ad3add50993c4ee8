#pragma once

#include <QCoreApplication>
#include <QString>

// What a screen reader says for a control whose caption does not say what it
// is for (a box beside its label, one of four like buttons, a picture), and
// the lamp's state in words.
namespace AccessTexts {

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
inline QString SavePort()
{
    return QCoreApplication::translate("AccessTexts", "保存串口设置");
}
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
    return QCoreApplication::translate("AccessTexts", "通道%1 读数").arg(channel);
}
inline QString ChannelBox(int channel, const QString& caption)
{
    return QCoreApplication::translate("AccessTexts", "通道%1 %2").arg(channel).arg(caption);
}
inline QString MakerPicture()
{
    return QCoreApplication::translate("AccessTexts", "制造商图片");
}
inline QString MakerPictureDescription()
{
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

} // namespace AccessTexts
