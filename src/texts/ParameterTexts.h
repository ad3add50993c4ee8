#pragma once

#include <QString>
#include <QStringList>

// The parameter page's warnings: a box is named by its channel row and its
// column caption, as the operator reads the grid.
namespace ParameterTexts {

inline const QString ReadNotSent = QStringLiteral("未发送读参数命令。");
inline const QString WriteNotSent = QStringLiteral("未发送写参数命令。");
inline const QString NotANumber = QStringLiteral("不是数字");
inline QString NotARegisterValue(const QString& text)
{
    return QStringLiteral("%1 不能存为0-65535的寄存器值").arg(text);
}
// channel counts from 1, as the grid's row captions do.
inline QString BoxProblem(int channel, const QString& caption, const QString& reason)
{
    return QStringLiteral("通道%1 的 %2：%3").arg(channel).arg(caption, reason);
}

// After "写入所有参数": the channels, counted from 1, whose write did not go out.
inline QString BatchNotWritten(const QStringList& channels)
{
    return QStringLiteral("写入所有参数未完成：通道 %1 的参数未写入（串口未打开或参数有误）。")
        .arg(channels.join(QStringLiteral("、")));
}

} // namespace ParameterTexts
