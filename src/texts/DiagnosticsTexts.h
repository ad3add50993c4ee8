#pragma once

#include <QString>

// Line diagnostics: the verdicts in words, the status bar below the main
// window's client area, and the traffic log window.
namespace DiagnosticsTexts {

// Verdicts of one reply.
inline const QString Good = QStringLiteral("正常");
inline const QString NoReply = QStringLiteral("无应答");
inline QString Short(int received, int expected)
{
    return QStringLiteral("不完整：收到 %1 字节，应为 %2 字节").arg(received).arg(expected);
}
inline const QString BadCheckValue = QStringLiteral("校验错");
inline QString OtherStation(int station)
{
    return QStringLiteral("其他站应答：站号 %1").arg(station);
}
inline QString OtherFunction(int function)
{
    return QStringLiteral("其他功能码：%1").arg(function);
}
inline QString Exception(const QString& code, const QString& name)
{
    return QStringLiteral("异常应答 %1：%2").arg(code, name);
}
inline QString ExtraBytes(int received, int expected)
{
    return QStringLiteral("多余字节：收到 %1 字节，应为 %2 字节").arg(received).arg(expected);
}
inline const QString Late = QStringLiteral("晚到");
inline QString Discarded(int bytes)
{
    return QStringLiteral("发送前丢弃的迟到字节：%1 字节").arg(bytes);
}

// Standard names of the Modbus exception codes.
inline const QString IllegalFunction = QStringLiteral("非法功能");
inline const QString IllegalDataAddress = QStringLiteral("非法数据地址");
inline const QString IllegalDataValue = QStringLiteral("非法数据值");
inline const QString ServerDeviceFailure = QStringLiteral("从站设备故障");
inline const QString Acknowledge = QStringLiteral("确认");
inline const QString ServerDeviceBusy = QStringLiteral("从站设备忙");
inline const QString MemoryParityError = QStringLiteral("存储奇偶性差错");
inline const QString GatewayPathUnavailable = QStringLiteral("网关路径不可用");
inline const QString GatewayTargetNoResponse = QStringLiteral("网关目标设备响应失败");
inline const QString UnknownException = QStringLiteral("未定义的异常码");

// Tooltip of the received-frame box: the verdict of the last reply.
inline QString LastVerdict(const QString& verdict)
{
    return QStringLiteral("上次应答：%1").arg(verdict);
}

// Status bar: each label a caption, one blank and a number.
inline QString Requests(quint64 n)
{
    return QStringLiteral("请求 %1").arg(n);
}
inline QString GoodCount(quint64 n)
{
    return QStringLiteral("正常 %1").arg(n);
}
inline QString NoReplyCount(quint64 n)
{
    return QStringLiteral("无应答 %1").arg(n);
}
inline QString CheckErrorCount(quint64 n)
{
    return QStringLiteral("校验错 %1").arg(n);
}
inline QString ExceptionCount(quint64 n)
{
    return QStringLiteral("异常 %1").arg(n);
}
inline QString IncompleteCount(quint64 n)
{
    return QStringLiteral("不完整 %1").arg(n);
}
inline QString LateCount(quint64 n)
{
    return QStringLiteral("晚到 %1").arg(n);
}
inline QString OtherCount(quint64 n)
{
    return QStringLiteral("其他 %1").arg(n);
}
inline QString Response(const QString& milliseconds)
{
    return QStringLiteral("响应 %1 ms").arg(milliseconds);
}
inline const QString NoResponseYet = QStringLiteral("响应 - ms");
inline const QString PortClosed = QStringLiteral("未打开");
inline const QString ResetCounters = QStringLiteral("清零");
inline const QString TrafficLog = QStringLiteral("通信记录");

inline const QString LateTip = QStringLiteral("应答在等待时间之后才完整到达，未当作下一个请求的应答");
inline const QString OtherTip = QStringLiteral("其他站应答、其他功能码或多余字节的应答");
inline QString NoReplyTip(quint64 times, quint64 bytes)
{
    return QStringLiteral("无应答的请求。发送前丢弃的迟到字节：%1 次，共 %2 字节").arg(times).arg(bytes);
}
inline QString ResponseTip(const QString& firstByte)
{
    return QStringLiteral("上次正常应答：从请求最后一个字节发出到应答最后一个字节到达；到第一个字节 %1 ms")
        .arg(firstByte);
}

// Traffic log window.
inline const QString Sent = QStringLiteral("发");
inline const QString Received = QStringLiteral("收");
inline const QString ColumnTime = QStringLiteral("时间");
inline const QString ColumnDirection = QStringLiteral("方向");
inline const QString ColumnLength = QStringLiteral("长度");
inline const QString ColumnBytes = QStringLiteral("字节");
inline const QString ColumnVerdict = QStringLiteral("判定");
inline const QString ColumnResponse = QStringLiteral("响应 (ms)");
inline const QString Pause = QStringLiteral("暂停");
inline const QString Clear = QStringLiteral("清空");
inline const QString ErrorsOnly = QStringLiteral("只看错误");
inline const QString CopyRows = QStringLiteral("复制所选行");
inline const QString SaveCsv = QStringLiteral("保存 CSV");
inline const QString ByStation = QStringLiteral("按站号统计");
inline QString RowCount(int shown, int capacity)
{
    return QStringLiteral("%1 帧（最多保留 %2 帧）").arg(shown).arg(capacity);
}
inline const QString SaveTitle = QStringLiteral("保存通信记录");
inline const QString CsvFilter = QStringLiteral("CSV 文件 (*.csv)");
inline QString SaveFailed(const QString& file, const QString& why)
{
    return QStringLiteral("通信记录未能保存到 %1：%2").arg(file, why);
}
inline QString Saved(int rows, const QString& file)
{
    return QStringLiteral("已保存 %1 行到 %2").arg(rows).arg(file);
}

// Station table of the traffic log.
inline const QString ColumnStation = QStringLiteral("站号");
inline const QString ColumnRequests = QStringLiteral("请求");
inline const QString ColumnGood = QStringLiteral("正常");
inline const QString ColumnNoReply = QStringLiteral("无应答");
inline const QString ColumnCheckErrors = QStringLiteral("校验错");
inline const QString ColumnExceptions = QStringLiteral("异常");
inline const QString ColumnMeanResponse = QStringLiteral("平均响应 (ms)");
inline const QString ColumnMaxResponse = QStringLiteral("最长响应 (ms)");

} // namespace DiagnosticsTexts
