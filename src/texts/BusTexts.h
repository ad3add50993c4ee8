/*
 * Holds the wording for searching the line, watching several stations and showing the line's
 * timing, and turns the numbers it is given into text with fixed decimals. It measures and decides
 * nothing: callers pass finished values and pick the function that fits the outcome. Texts with
 * the same Chinese source share one translation entry, because the context is the same throughout,
 * unless a third argument to translate() sets them apart. Where several values go in one after
 * another, their order matters, as each arg() fills the lowest marker still open.
 */
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdint>

// Texts of the line's several stations: finding the instruments, and the
// windows that watch several stations and the line's timing.
namespace BusTexts {

// Finding the instruments (查找仪表).
inline QString ScanButton()
{
    return QCoreApplication::translate("BusTexts", "查找仪表");
}
// The same source text as ScanButton() and MessageTitle(), so all three share one translation. A
// button that needs a shorter wording than the title would need a disambiguation, as
// RequestCaption() has.
inline QString ScanTitle()
{
    return QCoreApplication::translate("BusTexts", "查找仪表");
}
inline QString SpeedsLabel()
{
    return QCoreApplication::translate("BusTexts", "波特率：");
}
inline QString StationsLabel()
{
    return QCoreApplication::translate("BusTexts", "站号：");
}
inline QString StationsTo()
{
    return QCoreApplication::translate("BusTexts", "至");
}
inline QString TurnaroundLabel()
{
    return QCoreApplication::translate("BusTexts", "应答余量（毫秒）：");
}
inline QString FirstOnly()
{
    return QCoreApplication::translate("BusTexts", "只找第一个");
}
inline QString StartButton()
{
    return QCoreApplication::translate("BusTexts", "开始");
}
inline QString StopButton()
{
    return QCoreApplication::translate("BusTexts", "停止");
}
inline QString UseButton()
{
    return QCoreApplication::translate("BusTexts", "使用");
}
inline QString ColumnSpeed()
{
    return QCoreApplication::translate("BusTexts", "波特率");
}
inline QString ColumnStation()
{
    return QCoreApplication::translate("BusTexts", "站号");
}
inline QString ColumnModel()
{
    return QCoreApplication::translate("BusTexts", "设备");
}
inline QString ThisModel()
{
    return QCoreApplication::translate("BusTexts", "本型号仪表");
}
inline QString OtherDevice()
{
    return QCoreApplication::translate("BusTexts", "其他 Modbus 设备");
}
inline QString TimeLeft(std::int64_t seconds)
{
    // Minutes are not carried into hours, and the seconds are padded to two digits with a zero:
    // 125 gives "2 分 05 秒" and 3725 gives "62 分 05 秒". Expects zero or more; a negative number
    // would put a minus sign into the text.
    return QCoreApplication::translate("BusTexts", "剩余时间：%1 分 %2 秒")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
inline QString Scanning(std::int32_t baud, int station)
{
    return QCoreApplication::translate("BusTexts", "正在查找：%1 波特，站号 %2").arg(baud).arg(station);
}
// For a search that ran to its end; ScanStopped() is for one broken off, where the count covers
// only what was found up to then. Both use %n, so a translation can have a singular form, and zero
// finds are reported by the same sentence.
inline QString ScanEnded(int found)
{
    return QCoreApplication::translate("BusTexts", "查找结束：找到 %n 台设备", nullptr, found);
}
inline QString ScanStopped(int found)
{
    return QCoreApplication::translate("BusTexts", "查找已停止：找到 %n 台设备", nullptr, found);
}
inline QString NoSpeedChosen()
{
    return QCoreApplication::translate("BusTexts", "请至少选择一个波特率");
}
// One of three complaints about a speed, not to be mixed up: here the speed is not supported, in
// SpeedRefused() the serial port turned it down with a reason, and in SpeedNotInPanel() the port
// panel has no such choice.
inline QString SpeedNotOffered(std::int32_t baud)
{
    return QCoreApplication::translate("BusTexts", "不支持的波特率：%1").arg(baud);
}
inline QString StationOutOfRange()
{
    // 1 to 247 is the range Modbus gives to single stations; 0 is the broadcast address, which no
    // station answers. The range is fixed in this sentence, while AddressOutOfRange() is told its
    // limits by the caller.
    return QCoreApplication::translate("BusTexts", "站号应为 1 至 247");
}
inline QString StationsReversed()
{
    return QCoreApplication::translate("BusTexts", "起始站号不能大于结束站号");
}
inline QString PortClosed()
{
    return QCoreApplication::translate("BusTexts", "串口未打开，无法查找仪表");
}
inline QString MessageTitle()
{
    return QCoreApplication::translate("BusTexts", "查找仪表");
}
// A scan speed the port panel does not offer: found there, a station cannot be used.
inline QString SpeedNotInPanelTip()
{
    return QCoreApplication::translate("BusTexts", "端口面板不提供此波特率：在此找到的仪表，“使用”无法采用");
}
inline QString StationNotSaved(const QString& reason)
{
    return QCoreApplication::translate("BusTexts", "站号未保存：%1").arg(reason);
}
inline QString SpeedRefused(std::int32_t baud, const QString& reason)
{
    return QCoreApplication::translate("BusTexts", "串口不接受波特率 %1：%2").arg(baud).arg(reason);
}
inline QString SpeedNotInPanel(std::int32_t baud, const QStringList& panelSpeeds)
{
    // The separator is translated too, so the list can be punctuated as the language needs. With
    // 57600 and a panel offering 9600 and 19200, the text says that 57600 is missing and asks for
    // one of "9600、19200".
    return QCoreApplication::translate("BusTexts", "端口面板的波特率中没有 %1，请先将仪表改为 %2 之一")
        .arg(baud)
        .arg(panelSpeeds.join(QCoreApplication::translate("BusTexts", "、")));
}

// stations.set
inline QString AddressNotNumber(const QString& field)
{
    // Takes the field as text, because it could not be read as a number; the quotation marks make
    // an empty field or stray spaces visible.
    return QCoreApplication::translate("BusTexts", "站号不是整数：“%1”").arg(field);
}
inline QString AddressOutOfRange(int address, int first, int last)
{
    return QCoreApplication::translate("BusTexts", "站号 %1 不在 %2～%3 之内")
        .arg(address)
        .arg(first)
        .arg(last);
}
inline QString StationListedTwice(int address)
{
    // Reports the second appearance of an address. Stations on one line are told apart by address
    // alone, so a repeated one could not be a further station.
    return QCoreApplication::translate("BusTexts", "站号 %1 已在前面列出").arg(address);
}

// /sys/…/latency_timer
inline QString LatencyTimerUnreadable(const QString& text)
{
    // The content is quoted as it was read, for the case that the file could be opened but holds
    // no number. LatencyUnreadable() gives the file's name and the reason.
    return QCoreApplication::translate("BusTexts", "内容不是毫秒数：“%1”").arg(text);
}

// The status bar's buttons.
inline QString StationsButton()
{
    return QCoreApplication::translate("BusTexts", "多站监视");
}
inline QString StationsButtonTip()
{
    return QCoreApplication::translate("BusTexts", "stations.set 中每个站的读数、结果、响应时间和计数");
}
inline QString LineTimingButton()
{
    return QCoreApplication::translate("BusTexts", "线路时序");
}
inline QString LineTimingButtonTip()
{
    return QCoreApplication::translate("BusTexts",
                                       "按当前速率和格式算出的一次轮询下限，以及线路能达到的最高轮询率");
}

// The window "多站监视".
inline QString StationsTitle()
{
    return QCoreApplication::translate("BusTexts", "多站监视");
}
inline QStringList StationColumns()
{
    // The order is the order of the columns, 14 in all, and code that fills cells by index depends
    // on it: name 0, station 1, the four channels 2 to 5, state 6, last result 7, response time 8
    // and the five counters 9 to 13. Insert or move an entry only together with that code.
    return {QCoreApplication::translate("BusTexts", "名称"),
            QCoreApplication::translate("BusTexts", "站号"),
            QCoreApplication::translate("BusTexts", "通道1"),
            QCoreApplication::translate("BusTexts", "通道2"),
            QCoreApplication::translate("BusTexts", "通道3"),
            QCoreApplication::translate("BusTexts", "通道4"),
            QCoreApplication::translate("BusTexts", "状态"),
            QCoreApplication::translate("BusTexts", "最后结果"),
            QCoreApplication::translate("BusTexts", "响应(ms)"),
            QCoreApplication::translate("BusTexts", "请求"),
            QCoreApplication::translate("BusTexts", "正常"),
            QCoreApplication::translate("BusTexts", "无应答"),
            QCoreApplication::translate("BusTexts", "校验错"),
            QCoreApplication::translate("BusTexts", "异常应答")};
}
inline QString MainStation()
{
    return QCoreApplication::translate("BusTexts", "主窗口");
}
inline QString StationLive()
{
    return QCoreApplication::translate("BusTexts", "在线");
}
inline QString StationDead()
{
    // The ten seconds are written into the sentence, not passed in. If the retry time changes,
    // this text and its translations have to change with it.
    return QCoreApplication::translate("BusTexts", "无应答，每 10 秒重试");
}
inline QString StationNotPolled()
{
    return QCoreApplication::translate("BusTexts", "未轮询");
}
inline QString NoStationsFile()
{
    // Covers a missing file and shows the line format to write, with the name in quotation marks.
    // OneStation() is for a file that lists a single station, and StationsPolled() for one with
    // several.
    return QCoreApplication::translate("BusTexts",
                                       "程序文件夹中没有 stations.set：每行一个站，格式为 "
                                       "站号,\"名称\"。列出两个以上的站时，循环采集依次读取每个站。");
}
inline QString OneStation()
{
    return QCoreApplication::translate("BusTexts", "stations.set 只列出一个站：循环采集只读取主窗口的站。");
}
inline QString StationsPolled(int count)
{
    return QCoreApplication::translate(
               "BusTexts",
               "循环采集时依次读取 %1 个站；主窗口只显示 ModSet.set 中的站。双击一行打开该站的趋势。")
        .arg(count);
}
inline QString StationTrendTitle(int address, const QString& name)
{
    // An unnamed station gets a text of its own, so the title does not end in a loose space:
    // station 5 gives "趋势 — 站 5". The name is put in last, so a percent sign in it is left alone.
    return name.isEmpty() ? QCoreApplication::translate("BusTexts", "趋势 — 站 %1").arg(address)
                          : QCoreApplication::translate("BusTexts", "趋势 — 站 %1 %2").arg(address).arg(name);
}

// The window "线路时序".
inline QString LineTimingTitle()
{
    return QCoreApplication::translate("BusTexts", "线路时序");
}
inline QString LineFormat(int baud, const QString& format, int bits, double characterMs)
{
    // The character time is shown with three decimals because it is short: 10 bits at 9600 bit/s
    // take 1.0417 ms, shown as 1.042. The bits include the start, parity and stop bits, not just
    // the data, or the time would not agree with them.
    return QCoreApplication::translate("BusTexts", "%1 bit/s，%2，每字符 %3 位（%4 ms）")
        .arg(baud)
        .arg(format)
        .arg(bits)
        .arg(characterMs, 0, 'f', 3);
}
inline QString Characters(int count, double ms)
{
    // Two decimals, always with a point whatever the locale, as arg() uses the C locale for %1.
    // Eight characters of 10 bits at 9600 bit/s give "8 字符，8.33 ms".
    return QCoreApplication::translate("BusTexts", "%1 字符，%2 ms").arg(count).arg(ms, 0, 'f', 2);
}
inline QString GapText(double ms, bool fixed)
{
    // The flag only picks the explanation, so it has to agree with the time passed in. Modbus RTU
    // asks for a silence of 3.5 characters between frames, at 9600 bit/s and 10 bits 3.65 ms, and
    // recommends a fixed 1.75 ms above 19200 bit/s.
    return fixed ? QCoreApplication::translate("BusTexts", "%1 ms（19200 bit/s 以上固定）").arg(ms, 0, 'f', 2)
                 : QCoreApplication::translate("BusTexts", "%1 ms（3.5 个字符）").arg(ms, 0, 'f', 2);
}
inline QString FormatCaption()
{
    return QCoreApplication::translate("BusTexts", "速率与格式");
}
// One request on the wire, where the stations' table counts requests under the same word.
inline QString RequestCaption()
{
    // The third argument is a disambiguation and belongs to the lookup key. It keeps this entry
    // apart from the column 请求 in StationColumns(), so the two can be translated differently;
    // changing its wording loses the translation just as changing the source does.
    return QCoreApplication::translate("BusTexts", "请求", "线路时序：一次请求的长度");
}
inline QString ReplyCaption()
{
    return QCoreApplication::translate("BusTexts", "应答");
}
inline QString GapCaption()
{
    return QCoreApplication::translate("BusTexts", "帧间隔");
}
inline QString FloorCaption()
{
    return QCoreApplication::translate("BusTexts", "每轮下限");
}
inline QString HighestCaption()
{
    return QCoreApplication::translate("BusTexts", "线路最高轮询率");
}
inline QString AchievedCaption()
{
    return QCoreApplication::translate("BusTexts", "实际轮询率");
}
inline QString AdapterCaption()
{
    return QCoreApplication::translate("BusTexts", "USB 适配器");
}
inline QStringList TimingColumns()
{
    // Station first and name second, the other way round from StationColumns(); code that fills
    // both tables cannot share its column numbers.
    return {QCoreApplication::translate("BusTexts", "站号"), QCoreApplication::translate("BusTexts", "名称"),
            QCoreApplication::translate("BusTexts", "测得的应答延迟(ms)"),
            QCoreApplication::translate("BusTexts", "一次轮询下限(ms)")};
}
inline QString NotMeasured()
{
    return QCoreApplication::translate("BusTexts", "尚未测得");
}
inline QString RoundFloor(double ms, int stations)
{
    // The time is for a whole round over the given number of stations, not for one poll: 41.666
    // and 3 give "41.67 ms（3 个站）".
    return QCoreApplication::translate("BusTexts", "%1 ms（%2 个站）").arg(ms, 0, 'f', 2).arg(stations);
}
inline QString PollsPerSecond(double rate)
{
    return QCoreApplication::translate("BusTexts", "每秒 %1 次").arg(rate, 0, 'f', 1);
}
// Stands in place of PollsPerSecond() while there is nothing to count, so that an unknown rate is
// not shown as 0.0.
inline QString NoRateYet()
{
    return QCoreApplication::translate("BusTexts", "尚无轮询");
}
inline QString NoAdapter()
{
    return QCoreApplication::translate("BusTexts", "不是 USB 串口适配器（没有 latency_timer）");
}
inline QString TimingPortClosed()
{
    return QCoreApplication::translate("BusTexts", "串口未打开");
}
inline QString LatencyFine(int ms)
{
    return QCoreApplication::translate("BusTexts", "latency_timer 为 %1 ms").arg(ms);
}
// %1 the timer, %2 the exchanges it lets through, %3 its file.
inline QString LatencySlow(int ms, double exchanges, const QString& file)
{
    // Up to 20 the rate is rounded to a whole number, above that to the nearest ten, since it is
    // only an estimate: 12.4 gives 12, while 62.5 becomes 6.25, rounds to 6 and gives 60. The
    // file's path goes into the shell command as it is, so it has to be the full path. The udev
    // rule is part of the source text, and a translation has to keep it letter for letter.
    return QCoreApplication::translate(
               "BusTexts",
               "latency_timer 为 %1 ms：适配器把每个应答最多压住这么久，线路被限制在每秒约 %2 次交换。"
               "改为 1 ms：以 root 执行 echo 1 > %3（拔插后恢复原值），"
               "或加入 udev 规则 /etc/udev/rules.d/99-latency.rules：\n"
               "ACTION==\"add\", SUBSYSTEM==\"usb-serial\", DRIVER==\"ftdi_sio\", ATTR{latency_timer}=\"1\"")
        .arg(ms)
        .arg(exchanges > 20 ? 10 * qRound(exchanges / 10) : qRound(exchanges))
        .arg(file);
}
inline QString LatencyUnreadable(const QString& file, const QString& why)
{
    return QCoreApplication::translate("BusTexts", "%1 无法读取：%2").arg(file, why);
}

// The line timing window's row on a half-duplex adapter's echo.
inline QString EchoCaption()
{
    return QCoreApplication::translate("BusTexts", "回声");
}
inline QString NoEcho()
{
    return QCoreApplication::translate("BusTexts", "没有：回复之前没有收到请求本身");
}
// The line timing window's row on what the far end of a network line did wrong last.
inline QString FarEndCaption()
{
    return QCoreApplication::translate("BusTexts", "远端");
}
inline QString FarEndFine()
{
    return QCoreApplication::translate("BusTexts", "没有发现问题");
}

} // namespace BusTexts
