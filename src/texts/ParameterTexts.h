#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The parameter page's warnings: a box is named by its channel row and its
// column caption, as the operator reads the grid.
namespace ParameterTexts {

inline QString ReadNotSent()
{
    return QCoreApplication::translate("ParameterTexts", "未发送读参数命令。");
}
inline QString WriteNotSent()
{
    return QCoreApplication::translate("ParameterTexts", "未发送写参数命令。");
}
inline QString NotANumber()
{
    return QCoreApplication::translate("ParameterTexts", "不是数字");
}
inline QString NotARegisterValue(const QString& text)
{
    return QCoreApplication::translate("ParameterTexts", "%1 不能存为0-65535的寄存器值").arg(text);
}
// channel counts from 1, as the grid's row captions do.
inline QString BoxProblem(int channel, const QString& caption, const QString& reason)
{
    return QCoreApplication::translate("ParameterTexts", "通道%1 的 %2：%3")
        .arg(channel)
        .arg(caption, reason);
}

// After "写入所有参数": the channels, counted from 1, whose write did not go out.
inline QString BatchNotWritten(const QStringList& channels)
{
    return QCoreApplication::translate("ParameterTexts",
                                       "写入所有参数未完成：通道 %1 的参数未写入（串口未打开或参数有误）。")
        .arg(channels.join(QCoreApplication::translate("ParameterTexts", "、")));
}

// The read-back after a write: the status bar's pane and the operator's message.
inline QString Verified()
{
    return QCoreApplication::translate("ParameterTexts", "已核对");
}
inline QString Mismatch(int channel, const QStringList& captions)
{
    return QCoreApplication::translate("ParameterTexts", "不一致：通道%1 %2")
        .arg(channel)
        .arg(captions.join(QCoreApplication::translate("ParameterTexts", "、")));
}
inline QString Unverified(const QString& why)
{
    return QCoreApplication::translate("ParameterTexts", "未核对：%1").arg(why);
}
inline QString CheckTip(int channel, const QString& time)
{
    return QCoreApplication::translate("ParameterTexts", "通道%1 最后一次写入参数后的读回核对，%2")
        .arg(channel)
        .arg(time);
}
inline QString ReadBackNotSent()
{
    return QCoreApplication::translate("ParameterTexts", "读回命令未发出，串口未打开");
}
inline QString ReadBackCut()
{
    return QCoreApplication::translate("ParameterTexts", "程序退出，读回未完成");
}
inline QString MismatchMessage(int channel, const QStringList& lines)
{
    return QCoreApplication::translate("ParameterTexts", "通道%1 写入后读回的参数与写入的不一致：\n%2")
        .arg(channel)
        .arg(lines.join(QLatin1Char('\n')));
}
inline QString MismatchLine(const QString& caption, const QString& written, const QString& readBack)
{
    return QCoreApplication::translate("ParameterTexts", "%1：写入 %2，读回 %3")
        .arg(caption, written, readBack);
}

} // namespace ParameterTexts
