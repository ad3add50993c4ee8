#pragma once

#include <QString>
#include <QStringList>

// Texts of the calibration history: the verdicts stored with each write, the
// messages when history.db cannot take rows, the window 参数历史, the report
// and the command line's chain check.
namespace HistoryTexts {

inline const QString Verified = QStringLiteral("已核对");
inline const QString Mismatch = QStringLiteral("不一致");
inline const QString Unverified = QStringLiteral("未核对");

inline const QString MessageTitle = QStringLiteral("参数历史");
// %1 the file, %2 the reason.
inline const QString NotWritable = QStringLiteral(
    "参数历史 %1 暂时无法写入（%2）。对仪器的写入照常进行；新的记录先保存在内存中，"
    "文件可写后自动补写。文件中已有的记录不会改动。");
inline const QString WritableAgain = QStringLiteral("参数历史已恢复写入，内存中的 %1 条记录已补写。");
inline const QString ReasonReadOnly = QStringLiteral("文件或文件夹只读");
inline const QString ReasonDiskFull = QStringLiteral("磁盘已满");
inline const QString ReasonLocked = QStringLiteral("文件被其他程序锁定");
inline const QString ReasonCorrupt = QStringLiteral("文件已损坏或不是参数历史数据库");
inline const QString ReasonNewer = QStringLiteral("文件来自更新版本的程序（结构版本 %1，本程序只认识到 %2）");
inline const QString ReasonOther = QStringLiteral("数据库错误：%1");
inline const QString ReasonMissing = QStringLiteral("文件不存在");
// %1 the row, %2 what is wrong with it.
inline const QString RowUnreadable = QStringLiteral("第 %1 行的内容无法识别（%2）");

inline const QString HistoryButton = QStringLiteral("参数历史");
inline const QString HistoryButtonTip = QStringLiteral("打开每次写入通道参数的记录：写入前、写入值、读回值和核对结果");
inline const QString PendingTip = QStringLiteral("参数历史暂时无法写入，内存中有 %1 条记录等待补写");

inline const QString WindowTitle = QStringLiteral("参数历史");
inline const QString ChannelFilter = QStringLiteral("通道");
inline const QString AllChannels = QStringLiteral("全部");
inline const QStringList ChannelNames = {QStringLiteral("通道1"), QStringLiteral("通道2"), QStringLiteral("通道3"),
                                         QStringLiteral("通道4")};
inline const QString OperatorFilter = QStringLiteral("操作员");
inline const QString AllOperators = QStringLiteral("全部");
inline const QString From = QStringLiteral("从");
inline const QString To = QStringLiteral("到");
inline const QString Refresh = QStringLiteral("刷新");
inline const QString ExportCsv = QStringLiteral("导出 CSV");
inline const QString Report = QStringLiteral("校准报告");
inline const QString RowCount = QStringLiteral("%1 条记录");
inline const QString CsvDialogTitle = QStringLiteral("导出参数历史");
inline const QString CsvFilter = QStringLiteral("CSV 文件 (*.csv)");
inline const QString PdfDialogTitle = QStringLiteral("保存校准报告");
inline const QString PdfFilter = QStringLiteral("PDF 文件 (*.pdf)");
inline const QString SaveFailed = QStringLiteral("无法写入 %1（%2）。");
inline const QString ReportNotMade = QStringLiteral("报告无法排成 PDF");
inline const QString ReadFailed = QStringLiteral("参数历史 %1 无法读取（%2）。");
inline const QString NothingToReport = QStringLiteral("所选范围内没有写入记录，无法生成校准报告。");

// Columns of the window and of the exported CSV's first columns.
inline const QString ColumnTime = QStringLiteral("时间");
inline const QString ColumnOperator = QStringLiteral("操作员");
inline const QString ColumnPort = QStringLiteral("串口");
inline const QString ColumnDevice = QStringLiteral("设备");
inline const QString ColumnStation = QStringLiteral("站号");
inline const QString ColumnChannel = QStringLiteral("通道");
inline const QString ColumnVerdict = QStringLiteral("核对");
inline const QString ColumnReason = QStringLiteral("原因");
inline const QString ColumnsCount = QStringLiteral("列数");
inline const QString LoginName = QStringLiteral("登录名");
inline const QString LoginSuccess = QStringLiteral("登录结果");
// %1 a parameter's caption.
inline const QString ColumnBefore = QStringLiteral("%1 写入前");
inline const QString ColumnWritten = QStringLiteral("%1 写入值");
inline const QString ColumnReadBack = QStringLiteral("%1 读回值");

// The certificate.
inline const QString ReportTitle = QStringLiteral("校准报告");
inline const QString ReportBench = QStringLiteral("工作台");
inline const QString ReportCreated = QStringLiteral("生成时间");
inline const QString ReportSpanLine = QStringLiteral("时间范围");
inline const QString ReportWholeHistory = QStringLiteral("每个通道的最后一次写入");
inline const QString ReportParameter = QStringLiteral("参数");
inline const QString ReportBefore = QStringLiteral("写入前");
inline const QString ReportWritten = QStringLiteral("写入值");
inline const QString ReportReadBack = QStringLiteral("读回值");
inline const QString ReportNone = QStringLiteral("无");
inline const QString ReportSignature = QStringLiteral("审核人签字：");

// The command line's chain check: %1 the file.
inline const QString VerifyIntact = QStringLiteral("%1：哈希链完好，共 %2 行（写入 %3 行，登录 %4 行）");
// %1 the file, %2 the table's name, %3 the row.
inline const QString VerifyBroken = QStringLiteral("%1：哈希链在%2第 %3 行断开（该行或其前一行被改动、插入或删除）");
inline const QString VerifyUnreadable = QStringLiteral("%1：无法检查（%2）");
inline const QString WritesTable = QStringLiteral("写入记录");
inline const QString LoginsTable = QStringLiteral("登录记录");
inline const QString VerifyValueMissing = QStringLiteral("命令行参数 --verify-history 后面缺少文件。");
inline const QString VerifyGivenTwice = QStringLiteral("命令行参数 --verify-history 只能给一次。");

} // namespace HistoryTexts
