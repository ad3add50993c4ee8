/*
 * Supplies the wording for recording readings to CSV, for the trend window and for opening a
 * recorded file. Each function looks its text up in one translation context at the moment of the
 * call, so a translator has to be installed before a widget takes its caption. Unlike texts that
 * take parameters, those with %1, %2 or %3 come back with the markers still in place, and the
 * caller has to fill them in the stated order. The texts about a faulty file are mostly fragments
 * that fit as the reason inside NotARecording().
 */
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Texts of the readings recorder and the trend window.
namespace RecordingTexts {

inline QString RecordButton()
{
    return QCoreApplication::translate("RecordingTexts", "记录");
}
inline QString RecordButtonTip()
{
    return QCoreApplication::translate("RecordingTexts",
                                       "按下时，每次采集的读数写入 records 文件夹中的 CSV 文件");
}
// Unlike RecordButtonTip(), this one holds a marker: %1 is the file being written.
inline QString RecordButtonTipFile()
{
    return QCoreApplication::translate("RecordingTexts", "正在记录到 %1");
}
inline QString TrendButton()
{
    return QCoreApplication::translate("RecordingTexts", "趋势");
}
inline QString TrendButtonTip()
{
    return QCoreApplication::translate("RecordingTexts", "打开四个通道读数随时间变化的曲线");
}

// The message that ends a recording: %1 the file, %2 the reason.
inline QString WriteFailed()
{
    // A file name may itself contain a percent sign and a digit. Filling both markers with one
    // two-argument arg() call keeps such a name from being taken for a marker, which chained calls
    // would not.
    return QCoreApplication::translate("RecordingTexts",
                                       "记录已停止：文件 %1 无法写入（%2）。之前写入的读数都已保存。");
}
// Same context and source text as RecordButton(), so both share one translation entry. Wording
// them differently in another language needs a disambiguation argument here or there.
inline QString MessageTitle()
{
    return QCoreApplication::translate("RecordingTexts", "记录");
}

// Beside the reasons every file shares (FilesTexts).
inline QString ReasonFileRemoved()
{
    return QCoreApplication::translate("RecordingTexts", "文件已被删除或移走");
}
// Has no markers and no full stop, so it fits as the %2 of WriteFailed(), which supplies the
// brackets around it.
inline QString ReasonTooSlow()
{
    return QCoreApplication::translate("RecordingTexts", "磁盘写入太慢，待写的读数已满");
}

inline QString TrendTitle()
{
    return QCoreApplication::translate("RecordingTexts", "趋势");
}
// The order is the channel order: index 0 is 通道1 and index 3 is 通道4. The list is built anew on
// each call.
inline QStringList ChannelNames()
{
    return {QCoreApplication::translate("RecordingTexts", "通道1"),
            QCoreApplication::translate("RecordingTexts", "通道2"),
            QCoreApplication::translate("RecordingTexts", "通道3"),
            QCoreApplication::translate("RecordingTexts", "通道4")};
}
inline QString SpanCaption()
{
    return QCoreApplication::translate("RecordingTexts", "时间范围");
}
// Runs from the shortest span to the last entry, which stands for everything and has no fixed
// length. Code that maps a list position to a duration has to change together with this order.
inline QStringList SpanNames()
{
    return {QCoreApplication::translate("RecordingTexts", "1 分钟"),
            QCoreApplication::translate("RecordingTexts", "10 分钟"),
            QCoreApplication::translate("RecordingTexts", "1 小时"),
            QCoreApplication::translate("RecordingTexts", "全部")};
}
inline QString AutoScale()
{
    return QCoreApplication::translate("RecordingTexts", "自动纵坐标");
}
inline QString ScaleFrom()
{
    return QCoreApplication::translate("RecordingTexts", "下限");
}
inline QString ScaleTo()
{
    return QCoreApplication::translate("RecordingTexts", "上限");
}
inline QString Pause()
{
    return QCoreApplication::translate("RecordingTexts", "暂停");
}
inline QString Resume()
{
    return QCoreApplication::translate("RecordingTexts", "继续");
}
inline QString SavePicture()
{
    return QCoreApplication::translate("RecordingTexts", "保存图片");
}
inline QString SaveDialogTitle()
{
    return QCoreApplication::translate("RecordingTexts", "保存趋势图片");
}
// Qt's file dialogs read the pattern out of the brackets, so a translation may change the words
// but must keep (*.png).
inline QString SaveFilter()
{
    return QCoreApplication::translate("RecordingTexts", "PNG 图片 (*.png)");
}
// %1 the file, %2 the reason.
inline QString SaveFailed()
{
    // The closing full stop is part of this text, so the reason put in for %2 should not bring its
    // own; PictureNotEncoded() has the fitting form.
    return QCoreApplication::translate("RecordingTexts", "趋势图片无法保存到 %1：%2。");
}
inline QString PictureNotEncoded()
{
    return QCoreApplication::translate("RecordingTexts", "曲线无法转成 PNG 图片");
}
inline QString TimeAxis()
{
    return QCoreApplication::translate("RecordingTexts", "时间");
}
inline QString ValueAxis()
{
    return QCoreApplication::translate("RecordingTexts", "读数");
}
inline QString PointerNothing()
{
    return QCoreApplication::translate("RecordingTexts", "指针处：无读数");
}
// The readings nearest the pointer: %1 the time, %2 the four channels.
inline QString PointerValues()
{
    return QCoreApplication::translate("RecordingTexts", "指针处 %1  %2");
}
inline QString NoReading()
{
    return QCoreApplication::translate("RecordingTexts", "无");
}
inline QString PausedNote()
{
    return QCoreApplication::translate("RecordingTexts", "已暂停：曲线停在暂停时，读数照常保存");
}

// Opening a readings file in the trend.
inline QString OpenRecording()
{
    return QCoreApplication::translate("RecordingTexts", "打开…");
}
inline QString OpenRecordingTip()
{
    return QCoreApplication::translate(
        "RecordingTexts", "打开本程序记录的读数文件（records/readings-*.csv），在另一个趋势窗口中查看");
}
inline QString OpenDialogTitle()
{
    return QCoreApplication::translate("RecordingTexts", "打开读数记录");
}
// Two semicolons separate the three filters, and Qt's dialogs start with the first unless told
// otherwise. A translation has to keep the separators and the bracketed patterns.
inline QString OpenFilter()
{
    return QCoreApplication::translate("RecordingTexts",
                                       "读数记录 (readings-*.csv);;CSV 文件 (*.csv);;所有文件 (*)");
}
// The trend of a file: %1 its name.
inline QString RecordedTitle()
{
    return QCoreApplication::translate("RecordingTexts", "趋势 - %1");
}
inline QString Loading()
{
    return QCoreApplication::translate("RecordingTexts", "正在读取 %1");
}
// %1 the file, %2 what is wrong with it.
inline QString NotARecording()
{
    return QCoreApplication::translate("RecordingTexts", "%1 无法作为读数记录打开：%2");
}
// %1 is the reason. The filled text can in turn be the %2 of NotARecording(), so it must be filled
// before it is put in there.
inline QString CannotReadFile()
{
    return QCoreApplication::translate("RecordingTexts", "无法读取（%1）");
}
inline QString NoHeader()
{
    return QCoreApplication::translate(
        "RecordingTexts", "第 1 行不是读数记录的表头（应为 time,ch1,ch2,ch3,ch4,raw1,…,response_ms）");
}
inline QString OtherColumns()
{
    return QCoreApplication::translate("RecordingTexts", "第 1 行的列与读数记录不同：%1");
}
inline QString NotUtf8()
{
    return QCoreApplication::translate("RecordingTexts", "第 %1 行含有不是 UTF-8 文字的字节");
}
inline QString Binary()
{
    return QCoreApplication::translate("RecordingTexts", "第 %1 行含有空字符，不是文本");
}
// %1 is the line and %2 the limit in bytes, not in characters; a Chinese character takes three
// bytes in UTF-8.
inline QString LineTooLong()
{
    return QCoreApplication::translate("RecordingTexts", "第 %1 行超过 %2 字节");
}
inline QString CellCount()
{
    return QCoreApplication::translate("RecordingTexts", "第 %1 行有 %2 列，读数记录每行 12 列");
}
inline QString BadQuote()
{
    return QCoreApplication::translate("RecordingTexts", "第 %1 行的引号不成对");
}
// %1 the line, %2 the column's name, %3 the cell as it is.
inline QString BadCell()
{
    return QCoreApplication::translate("RecordingTexts", "第 %1 行 %2 列无法读取：“%3”");
}
// %1 is the line, %2 the column's name and %3 the raw value that the reading disagrees with.
inline QString Mismatch()
{
    return QCoreApplication::translate("RecordingTexts", "第 %1 行 %2 列与原始值 %3 不符");
}
// %1 is the line and %2 the number of backward time steps tolerated, not the number found.
inline QString TooManyClockSteps()
{
    return QCoreApplication::translate("RecordingTexts", "第 %1 行：时间倒退已超过 %2 次，不像是一份记录");
}
inline QString NoRaw()
{
    return QCoreApplication::translate("RecordingTexts", "第 %1 行 %2 列有读数，原始值却是空的");
}
// Tells of a line that was left out, not of a file that was rejected, so it is worded as a
// sentence of its own and does not suit NotARecording().
inline QString TornLastLine()
{
    return QCoreApplication::translate("RecordingTexts",
                                       "第 %1 行（最后一行）不完整，多半是记录时程序被中断，已略过");
}
inline QString NoReadings()
{
    return QCoreApplication::translate("RecordingTexts", "文件中没有读数");
}

} // namespace RecordingTexts
