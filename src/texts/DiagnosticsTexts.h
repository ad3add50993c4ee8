/*
 * Turns counts, times, station numbers and names into finished display strings, so callers get
 * text with no placeholder left to fill. Every function looks up its Chinese source text in the
 * "DiagnosticsTexts" context at the moment of the call and then puts in its arguments. With no
 * translator installed, or no entry for the text, the Chinese source itself comes back. No state
 * is kept: a string already on show keeps its old language until the function is called again. The
 * source text is the lookup key, so editing a literal also cuts it off from its existing
 * translation.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Line diagnostics: the verdicts in words, the status bar below the main
// window's client area, and the traffic log window.
namespace DiagnosticsTexts {

// Verdicts of one reply.
inline QString Good()
{
    // ColumnGood() has the same source text, and with one context and no disambiguation argument
    // both get the same translation. NoReply() and ColumnNoReply() are tied in the same way, as
    // are BadCheckValue() and ColumnCheckErrors().
    return QCoreApplication::translate("DiagnosticsTexts", "正常");
}
inline QString NoReply()
{
    return QCoreApplication::translate("DiagnosticsTexts", "无应答");
}
// Lengths in bytes, received first: Short(5, 8) reads 不完整：收到 5 字节，应为 8 字节.
inline QString Short(int received, int expected)
{
    // Each arg() fills the lowest-numbered marker still present, so the order of the calls
    // matters: received takes %1, then expected takes %2.
    return QCoreApplication::translate("DiagnosticsTexts", "不完整：收到 %1 字节，应为 %2 字节")
        .arg(received)
        .arg(expected);
}
inline QString BadCheckValue()
{
    return QCoreApplication::translate("DiagnosticsTexts", "校验错");
}
inline QString OtherStation(int station)
{
    return QCoreApplication::translate("DiagnosticsTexts", "其他站应答：站号 %1").arg(station);
}
// The code is printed in decimal, so function 0x10 appears as 16.
inline QString OtherFunction(int function)
{
    return QCoreApplication::translate("DiagnosticsTexts", "其他功能码：%1").arg(function);
}
// The code arrives as text, so the caller chooses its notation, decimal or hexadecimal. The name
// is meant to be one of the exception names below.
inline QString Exception(const QString& code, const QString& name)
{
    // The two-argument arg() fills both markers in one pass, so a percent sign inside code or name
    // is not taken for a marker.
    return QCoreApplication::translate("DiagnosticsTexts", "异常应答 %1：%2").arg(code, name);
}
// Counterpart of Short() with the same argument order, for a reply longer than expected:
// ExtraBytes(9, 8) means one byte too many.
inline QString ExtraBytes(int received, int expected)
{
    return QCoreApplication::translate("DiagnosticsTexts", "多余字节：收到 %1 字节，应为 %2 字节")
        .arg(received)
        .arg(expected);
}
inline QString Late()
{
    return QCoreApplication::translate("DiagnosticsTexts", "晚到");
}
// Covers the bytes of one discard; NoReplyTip() shows the number of discards and their total.
inline QString Discarded(int bytes)
{
    return QCoreApplication::translate("DiagnosticsTexts", "发送前丢弃的迟到字节：%1 字节").arg(bytes);
}

// Standard names of the Modbus exception codes.
inline QString IllegalFunction()
{
    return QCoreApplication::translate("DiagnosticsTexts", "非法功能");
}
inline QString IllegalDataAddress()
{
    return QCoreApplication::translate("DiagnosticsTexts", "非法数据地址");
}
inline QString IllegalDataValue()
{
    return QCoreApplication::translate("DiagnosticsTexts", "非法数据值");
}
inline QString ServerDeviceFailure()
{
    return QCoreApplication::translate("DiagnosticsTexts", "从站设备故障");
}
// In Modbus this exception means that the device accepted the request but needs longer to carry it
// out, so it does not report a failed request.
inline QString Acknowledge()
{
    return QCoreApplication::translate("DiagnosticsTexts", "确认");
}
inline QString ServerDeviceBusy()
{
    return QCoreApplication::translate("DiagnosticsTexts", "从站设备忙");
}
inline QString MemoryParityError()
{
    return QCoreApplication::translate("DiagnosticsTexts", "存储奇偶性差错");
}
inline QString GatewayPathUnavailable()
{
    return QCoreApplication::translate("DiagnosticsTexts", "网关路径不可用");
}
inline QString GatewayTargetNoResponse()
{
    return QCoreApplication::translate("DiagnosticsTexts", "网关目标设备响应失败");
}
// Fallback for a code that none of the names above covers, so that Exception() still has a name to
// show.
inline QString UnknownException()
{
    return QCoreApplication::translate("DiagnosticsTexts", "未定义的异常码");
}

// Tooltip of the received-frame box: the verdict of the last reply.
inline QString LastVerdict(const QString& verdict)
{
    return QCoreApplication::translate("DiagnosticsTexts", "上次应答：%1").arg(verdict);
}

// Status bar: each label a caption, one blank and a number.
inline QString Requests(quint64 n)
{
    return QCoreApplication::translate("DiagnosticsTexts", "请求 %1").arg(n);
}
inline QString GoodCount(quint64 n)
{
    return QCoreApplication::translate("DiagnosticsTexts", "正常 %1").arg(n);
}
inline QString NoReplyCount(quint64 n)
{
    return QCoreApplication::translate("DiagnosticsTexts", "无应答 %1").arg(n);
}
inline QString CheckErrorCount(quint64 n)
{
    return QCoreApplication::translate("DiagnosticsTexts", "校验错 %1").arg(n);
}
inline QString ExceptionCount(quint64 n)
{
    return QCoreApplication::translate("DiagnosticsTexts", "异常 %1").arg(n);
}
inline QString IncompleteCount(quint64 n)
{
    return QCoreApplication::translate("DiagnosticsTexts", "不完整 %1").arg(n);
}
inline QString LateCount(quint64 n)
{
    return QCoreApplication::translate("DiagnosticsTexts", "晚到 %1").arg(n);
}
// OtherTip() says what falls under this count: the verdicts OtherStation(), OtherFunction() and
// ExtraBytes().
inline QString OtherCount(quint64 n)
{
    return QCoreApplication::translate("DiagnosticsTexts", "其他 %1").arg(n);
}
// Takes text, so rounding and decimals are the caller's choice. The unit is already in the
// template: pass "12.5", not "12.5 ms".
inline QString Response(const QString& milliseconds)
{
    return QCoreApplication::translate("DiagnosticsTexts", "响应 %1 ms").arg(milliseconds);
}
// Keeps the caption and unit of Response() and puts a dash where the number would be, so a missing
// time cannot be read as 0 ms.
inline QString NoResponseYet()
{
    return QCoreApplication::translate("DiagnosticsTexts", "响应 - ms");
}
inline QString PortClosed()
{
    return QCoreApplication::translate("DiagnosticsTexts", "未打开");
}
inline QString ResetCounters()
{
    return QCoreApplication::translate("DiagnosticsTexts", "清零");
}
inline QString TrafficLog()
{
    return QCoreApplication::translate("DiagnosticsTexts", "通信记录");
}

inline QString LateTip()
{
    return QCoreApplication::translate("DiagnosticsTexts",
                                       "应答在等待时间之后才完整到达，未当作下一个请求的应答");
}
inline QString OtherTip()
{
    return QCoreApplication::translate("DiagnosticsTexts", "其他站应答、其他功能码或多余字节的应答");
}
// The two numbers measure different things: NoReplyTip(2, 9) says that bytes were discarded on 2
// occasions, 9 bytes in all.
inline QString NoReplyTip(quint64 times, quint64 bytes)
{
    return QCoreApplication::translate("DiagnosticsTexts",
                                       "无应答的请求。发送前丢弃的迟到字节：%1 次，共 %2 字节")
        .arg(times)
        .arg(bytes);
}
// Defines the time shown by Response(): from the last request byte sent to the last reply byte
// received. The argument is the shorter time, up to the first reply byte, also in milliseconds and
// already formatted.
inline QString ResponseTip(const QString& firstByte)
{
    return QCoreApplication::translate(
               "DiagnosticsTexts",
               "上次正常应答：从请求最后一个字节发出到应答最后一个字节到达；到第一个字节 %1 ms")
        .arg(firstByte);
}

// Traffic log window.
inline QString Sent()
{
    return QCoreApplication::translate("DiagnosticsTexts", "发");
}
inline QString Received()
{
    return QCoreApplication::translate("DiagnosticsTexts", "收");
}
inline QString ColumnTime()
{
    return QCoreApplication::translate("DiagnosticsTexts", "时间");
}
inline QString ColumnDirection()
{
    return QCoreApplication::translate("DiagnosticsTexts", "方向");
}
inline QString ColumnLength()
{
    return QCoreApplication::translate("DiagnosticsTexts", "长度");
}
inline QString ColumnBytes()
{
    return QCoreApplication::translate("DiagnosticsTexts", "字节");
}
inline QString ColumnVerdict()
{
    return QCoreApplication::translate("DiagnosticsTexts", "判定");
}
inline QString ColumnResponse()
{
    return QCoreApplication::translate("DiagnosticsTexts", "响应 (ms)");
}
inline QString Pause()
{
    return QCoreApplication::translate("DiagnosticsTexts", "暂停");
}
inline QString Clear()
{
    return QCoreApplication::translate("DiagnosticsTexts", "清空");
}
inline QString ErrorsOnly()
{
    return QCoreApplication::translate("DiagnosticsTexts", "只看错误");
}
inline QString CopyRows()
{
    return QCoreApplication::translate("DiagnosticsTexts", "复制所选行");
}
inline QString SaveCsv()
{
    return QCoreApplication::translate("DiagnosticsTexts", "保存 CSV");
}
inline QString ByStation()
{
    return QCoreApplication::translate("DiagnosticsTexts", "按站号统计");
}
inline QString RowCount(int shown, int capacity)
{
    return QCoreApplication::translate("DiagnosticsTexts", "%1 帧（最多保留 %2 帧）")
        .arg(shown)
        .arg(capacity);
}
inline QString SaveTitle()
{
    return QCoreApplication::translate("DiagnosticsTexts", "保存通信记录");
}
// Qt's file dialogs read the pattern in the brackets as the filter, so a translation must keep
// (*.csv) unchanged.
inline QString CsvFilter()
{
    return QCoreApplication::translate("DiagnosticsTexts", "CSV 文件 (*.csv)");
}
inline QString SaveFailed(const QString& file, const QString& why)
{
    // Both texts go in together, so a file name that happens to contain %2 is left as it is and
    // does not swallow the reason.
    return QCoreApplication::translate("DiagnosticsTexts", "通信记录未能保存到 %1：%2").arg(file, why);
}
inline QString Saved(int rows, const QString& file)
{
    // The number goes in first, which leaves only %2 for the file name. With the calls swapped,
    // the name would land in %1, where the row count belongs.
    return QCoreApplication::translate("DiagnosticsTexts", "已保存 %1 行到 %2").arg(rows).arg(file);
}

// Station table of the traffic log.
inline QString ColumnStation()
{
    return QCoreApplication::translate("DiagnosticsTexts", "站号");
}
inline QString ColumnRequests()
{
    return QCoreApplication::translate("DiagnosticsTexts", "请求");
}
inline QString ColumnGood()
{
    return QCoreApplication::translate("DiagnosticsTexts", "正常");
}
inline QString ColumnNoReply()
{
    return QCoreApplication::translate("DiagnosticsTexts", "无应答");
}
inline QString ColumnCheckErrors()
{
    return QCoreApplication::translate("DiagnosticsTexts", "校验错");
}
inline QString ColumnExceptions()
{
    return QCoreApplication::translate("DiagnosticsTexts", "异常");
}
// The unit stands in the heading, as in ColumnResponse() and ColumnMaxResponse(), so the cells
// need only the bare number.
inline QString ColumnMeanResponse()
{
    return QCoreApplication::translate("DiagnosticsTexts", "平均响应 (ms)");
}
inline QString ColumnMaxResponse()
{
    return QCoreApplication::translate("DiagnosticsTexts", "最长响应 (ms)");
}

// The status bar's device pane on a line that echoes each request.
inline QString DeviceEchoing(const QString& device)
{
    return QCoreApplication::translate("DiagnosticsTexts", "%1（线路回送请求，已滤除）").arg(device);
}

} // namespace DiagnosticsTexts
