#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Texts of the calibration history: the verdicts stored with each write, the
// messages when history.db cannot take rows, the window 参数历史, the report
// and the command line's chain check.
namespace HistoryTexts {

inline QString Verified()
{
    return QCoreApplication::translate("HistoryTexts", "已核对");
}
inline QString Mismatch()
{
    return QCoreApplication::translate("HistoryTexts", "不一致");
}
inline QString Unverified()
{
    return QCoreApplication::translate("HistoryTexts", "未核对");
}

inline QString MessageTitle()
{
    return QCoreApplication::translate("HistoryTexts", "参数历史");
}
// %1 the file, %2 the reason.
inline QString NotWritable()
{
    return QCoreApplication::translate(
        "HistoryTexts", "参数历史 %1 暂时无法写入（%2）。对仪器的写入照常进行；新的记录先保存在内存中，"
                        "文件可写后自动补写。文件中已有的记录不会改动。");
}
inline QString WritableAgain()
{
    return QCoreApplication::translate("HistoryTexts", "参数历史已恢复写入，内存中的 %1 条记录已补写。");
}
inline QString ReasonReadOnly()
{
    return QCoreApplication::translate("HistoryTexts", "文件或文件夹只读");
}
inline QString ReasonDiskFull()
{
    return QCoreApplication::translate("HistoryTexts", "磁盘已满");
}
inline QString ReasonLocked()
{
    return QCoreApplication::translate("HistoryTexts", "文件被其他程序锁定");
}
inline QString ReasonCorrupt()
{
    return QCoreApplication::translate("HistoryTexts", "文件已损坏或不是参数历史数据库");
}
inline QString ReasonNewer()
{
    return QCoreApplication::translate("HistoryTexts",
                                       "文件来自更新版本的程序（结构版本 %1，本程序只认识到 %2）");
}
inline QString ReasonOther()
{
    return QCoreApplication::translate("HistoryTexts", "数据库错误：%1");
}
inline QString ReasonMissing()
{
    return QCoreApplication::translate("HistoryTexts", "文件不存在");
}
// %1 the row, %2 what is wrong with it.
inline QString RowUnreadable()
{
    return QCoreApplication::translate("HistoryTexts", "第 %1 行的内容无法识别（%2）");
}

inline QString HistoryButton()
{
    return QCoreApplication::translate("HistoryTexts", "参数历史");
}
inline QString HistoryButtonTip()
{
    return QCoreApplication::translate("HistoryTexts",
                                       "打开每次写入通道参数的记录：写入前、写入值、读回值和核对结果");
}
inline QString PendingTip()
{
    return QCoreApplication::translate("HistoryTexts", "参数历史暂时无法写入，内存中有 %1 条记录等待补写");
}

inline QString WindowTitle()
{
    return QCoreApplication::translate("HistoryTexts", "参数历史");
}
inline QString ChannelFilter()
{
    return QCoreApplication::translate("HistoryTexts", "通道");
}
inline QString AllChannels()
{
    return QCoreApplication::translate("HistoryTexts", "全部");
}
inline QStringList ChannelNames()
{
    return {QCoreApplication::translate("HistoryTexts", "通道1"),
            QCoreApplication::translate("HistoryTexts", "通道2"),
            QCoreApplication::translate("HistoryTexts", "通道3"),
            QCoreApplication::translate("HistoryTexts", "通道4")};
}
inline QString OperatorFilter()
{
    return QCoreApplication::translate("HistoryTexts", "操作员");
}
inline QString AllOperators()
{
    return QCoreApplication::translate("HistoryTexts", "全部");
}
inline QString From()
{
    return QCoreApplication::translate("HistoryTexts", "从");
}
inline QString To()
{
    return QCoreApplication::translate("HistoryTexts", "到");
}
inline QString Refresh()
{
    return QCoreApplication::translate("HistoryTexts", "刷新");
}
inline QString ExportCsv()
{
    return QCoreApplication::translate("HistoryTexts", "导出 CSV");
}
inline QString Report()
{
    return QCoreApplication::translate("HistoryTexts", "校准报告");
}
inline QString RowCount()
{
    return QCoreApplication::translate("HistoryTexts", "%1 条记录");
}
inline QString CsvDialogTitle()
{
    return QCoreApplication::translate("HistoryTexts", "导出参数历史");
}
inline QString CsvFilter()
{
    return QCoreApplication::translate("HistoryTexts", "CSV 文件 (*.csv)");
}
inline QString PdfDialogTitle()
{
    return QCoreApplication::translate("HistoryTexts", "保存校准报告");
}
inline QString PdfFilter()
{
    return QCoreApplication::translate("HistoryTexts", "PDF 文件 (*.pdf)");
}
inline QString SaveFailed()
{
    return QCoreApplication::translate("HistoryTexts", "无法写入 %1（%2）。");
}
inline QString ReportNotMade()
{
    return QCoreApplication::translate("HistoryTexts", "报告无法排成 PDF");
}
inline QString ReadFailed()
{
    return QCoreApplication::translate("HistoryTexts", "参数历史 %1 无法读取（%2）。");
}
inline QString NothingToReport()
{
    return QCoreApplication::translate("HistoryTexts", "所选范围内没有写入记录，无法生成校准报告。");
}

// Columns of the window and of the exported CSV's first columns.
inline QString ColumnTime()
{
    return QCoreApplication::translate("HistoryTexts", "时间");
}
inline QString ColumnOperator()
{
    return QCoreApplication::translate("HistoryTexts", "操作员");
}
inline QString ColumnPort()
{
    return QCoreApplication::translate("HistoryTexts", "串口");
}
inline QString ColumnDevice()
{
    return QCoreApplication::translate("HistoryTexts", "设备");
}
inline QString ColumnStation()
{
    return QCoreApplication::translate("HistoryTexts", "站号");
}
inline QString ColumnChannel()
{
    return QCoreApplication::translate("HistoryTexts", "通道");
}
inline QString ColumnVerdict()
{
    return QCoreApplication::translate("HistoryTexts", "核对");
}
inline QString ColumnReason()
{
    return QCoreApplication::translate("HistoryTexts", "原因");
}
inline QString ColumnsCount()
{
    return QCoreApplication::translate("HistoryTexts", "列数");
}
inline QString LoginName()
{
    return QCoreApplication::translate("HistoryTexts", "登录名");
}
inline QString LoginSuccess()
{
    return QCoreApplication::translate("HistoryTexts", "登录结果");
}
inline QString AlarmChannel()
{
    return QCoreApplication::translate("HistoryTexts", "报警通道");
}
inline QString AlarmText()
{
    return QCoreApplication::translate("HistoryTexts", "报警内容");
}
// %1 a parameter's caption.
inline QString ColumnBefore()
{
    return QCoreApplication::translate("HistoryTexts", "%1 写入前");
}
inline QString ColumnWritten()
{
    return QCoreApplication::translate("HistoryTexts", "%1 写入值");
}
inline QString ColumnReadBack()
{
    return QCoreApplication::translate("HistoryTexts", "%1 读回值");
}

// The certificate.
inline QString ReportTitle()
{
    return QCoreApplication::translate("HistoryTexts", "校准报告");
}
inline QString ReportBench()
{
    return QCoreApplication::translate("HistoryTexts", "工作台");
}
inline QString ReportCreated()
{
    return QCoreApplication::translate("HistoryTexts", "生成时间");
}
inline QString ReportSpanLine()
{
    return QCoreApplication::translate("HistoryTexts", "时间范围");
}
inline QString ReportWholeHistory()
{
    return QCoreApplication::translate("HistoryTexts", "每个通道的最后一次写入");
}
inline QString ReportParameter()
{
    return QCoreApplication::translate("HistoryTexts", "参数");
}
inline QString ReportBefore()
{
    return QCoreApplication::translate("HistoryTexts", "写入前");
}
inline QString ReportWritten()
{
    return QCoreApplication::translate("HistoryTexts", "写入值");
}
inline QString ReportReadBack()
{
    return QCoreApplication::translate("HistoryTexts", "读回值");
}
inline QString ReportNone()
{
    return QCoreApplication::translate("HistoryTexts", "无");
}
inline QString ReportSignature()
{
    return QCoreApplication::translate("HistoryTexts", "审核人签字：");
}

// The command line's chain check: %1 the file.
inline QString VerifyIntact()
{
    return QCoreApplication::translate("HistoryTexts", "%1：哈希链完好，共 %2 行（写入 %3 行，登录 %4 行）");
}
// %1 the file, %2 the table's name, %3 the row.
inline QString VerifyBroken()
{
    return QCoreApplication::translate("HistoryTexts",
                                       "%1：哈希链在%2第 %3 行断开（该行或其前一行被改动、插入或删除）");
}
inline QString VerifyUnreadable()
{
    return QCoreApplication::translate("HistoryTexts", "%1：无法检查（%2）");
}
inline QString WritesTable()
{
    return QCoreApplication::translate("HistoryTexts", "写入记录");
}
inline QString LoginsTable()
{
    return QCoreApplication::translate("HistoryTexts", "登录记录");
}
inline QString AlarmsTable()
{
    return QCoreApplication::translate("HistoryTexts", "报警记录");
}
inline QString VerifyIntactWithAlarms()
{
    return QCoreApplication::translate("HistoryTexts", "%1：哈希链完好，共 %2 行（写入 %3 行，登录 %4 行，报警 %5 行）");
}
inline QString VerifyValueMissing()
{
    return QCoreApplication::translate("HistoryTexts", "命令行参数 --verify-history 后面缺少文件。");
}
inline QString VerifyGivenTwice()
{
    return QCoreApplication::translate("HistoryTexts", "命令行参数 --verify-history 只能给一次。");
}

} // namespace HistoryTexts
