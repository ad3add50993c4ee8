/*
 * Supplies the wording for the calibration history, from write verdicts through the certificate to
 * the results of the chain check. No function here takes an argument: a text with %1, %2 and so on
 * is returned as a template, and the caller must fill it before showing it. Many texts are parts
 * of others: a Reason text goes into the brackets of a message, and a table name goes into a chain
 * verdict. Inner templates therefore have to be filled first. Each lookup uses the language active
 * at the call and falls back to the Chinese source text.
 */
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Texts of the calibration history: the verdicts stored with each write, the
// messages when history.db cannot take rows, the window 参数历史, the report
// and the command line's chain check.
namespace HistoryTexts {

// Verified(), Mismatch() and Unverified() are three separate outcomes: 未核对 means that no
// comparison was made, which is neither a match nor a mismatch.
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
    // Fill file and reason with one arg(file, reason) call; in chained calls, a %2 inside the file
    // name would be taken for the reason's place. The text promises that waiting rows are kept in
    // memory and written later, and WritableAgain() reports when that has happened.
    return QCoreApplication::translate(
        "HistoryTexts", "参数历史 %1 暂时无法写入（%2）。对仪器的写入照常进行；新的记录先保存在内存中，"
                        "文件可写后自动补写。文件中已有的记录不会改动。");
}
// %1 is the number of rows written from memory. PendingTip() shows the same kind of count while
// the rows still wait.
inline QString WritableAgain()
{
    return QCoreApplication::translate("HistoryTexts", "参数历史已恢复写入，内存中的 %1 条记录已补写。");
}
// The Reason texts have no final full stop, because they are placed inside the brackets of
// NotWritable(), SaveFailed() or ReadFailed(), which bring their own punctuation.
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
// %1 is the file's schema version, %2 the newest one this program knows: with 5 and 4, the file is
// one version ahead.
inline QString ReasonNewer()
{
    return QCoreApplication::translate("HistoryTexts",
                                       "文件来自更新版本的程序（结构版本 %1，本程序只认识到 %2）");
}
// %1 is the database's error code. Fill it before handing the text on as a reason, or a bare %1
// remains in the finished message.
inline QString ReasonOther()
{
    return QCoreApplication::translate("HistoryTexts", "数据库错误（代码 %1）");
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
// Shares its source text, and so its translation, with AllOperators(); the two cannot be worded
// differently without a disambiguation argument.
inline QString AllChannels()
{
    return QCoreApplication::translate("HistoryTexts", "全部");
}
// The order is fixed and the list counts from 0, so index 0 is 通道1 and index 3 is 通道4. If
// AllChannels() is put in front of them in a selection box, every index moves up by one.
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
// %1 is the number of rows, unlike the RowCount() of DiagnosticsTexts, which takes its numbers as
// arguments.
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
// The pattern in the brackets is read by Qt's file dialogs and must survive translation.
inline QString PdfFilter()
{
    return QCoreApplication::translate("HistoryTexts", "PDF 文件 (*.pdf)");
}
inline QString SaveFailed()
{
    return QCoreApplication::translate("HistoryTexts", "无法写入 %1（%2）。");
}
// Has the form of a reason without a full stop, so it fits the second place of SaveFailed().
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
    return QCoreApplication::translate("HistoryTexts", "校准证书");
}
// The caption ties the certificate's number to the report records, the table that ReportsTable()
// names.
inline QString ReportNumber()
{
    return QCoreApplication::translate("HistoryTexts", "证书编号（报告记录）");
}
inline QString ReportSoftware()
{
    return QCoreApplication::translate("HistoryTexts", "软件及版本");
}
inline QString ReportMadeBy()
{
    return QCoreApplication::translate("HistoryTexts", "出具人");
}
inline QString ReportRow()
{
    return QCoreApplication::translate("HistoryTexts", "写入记录");
}
inline QString ReportInstrument()
{
    return QCoreApplication::translate("HistoryTexts", "仪表");
}
// %1 the station, %2 the port, %3 the adapter (its by-id name).
inline QString ReportModel()
{
    return QCoreApplication::translate("HistoryTexts", "型号");
}

// ModelAnswered(), ModelOther() and ModelUnknown() keep a device that answered as something else
// apart from one whose model is not known.
inline QString ModelAnswered()
{
    return QCoreApplication::translate("HistoryTexts", "应答为 VX2810-4");
}

inline QString ModelOther()
{
    return QCoreApplication::translate("HistoryTexts", "应答不是本型号");
}

inline QString ModelUnknown()
{
    return QCoreApplication::translate("HistoryTexts", "未知");
}

inline QString ReportModels()
{
    return QCoreApplication::translate("HistoryTexts", "型号判断");
}

// %1 the station, %2 the port, %3 the adapter.
inline QString ReportInstrumentLine()
{
    return QCoreApplication::translate("HistoryTexts", "站号 %1，端口 %2，适配器 %3");
}
inline QString ReportRange()
{
    return QCoreApplication::translate("HistoryTexts", "允许范围");
}
// %1 the low end, %2 the high end.
inline QString ReportRangeText()
{
    return QCoreApplication::translate("HistoryTexts", "%1 至 %2");
}
// Takes the place of a filled ReportRangeText() where a parameter has no limits, so the
// certificate does not show an empty range.
inline QString ReportNoRange()
{
    return QCoreApplication::translate("HistoryTexts", "不限");
}
inline QString ReportResult()
{
    return QCoreApplication::translate("HistoryTexts", "结论");
}
inline QString ReportPass()
{
    return QCoreApplication::translate("HistoryTexts", "合格");
}
inline QString ReportFail()
{
    return QCoreApplication::translate("HistoryTexts", "不合格");
}
// %1 the register as shown, %2 the factor it stands for.
inline QString ReportFactor()
{
    return QCoreApplication::translate("HistoryTexts", "%1（系数 %2）");
}
// %1 the code, %2 the unit it names.
inline QString ReportUnitCode()
{
    return QCoreApplication::translate("HistoryTexts", "%1（%2）");
}
// The units of the codes 0 and 1 that are words; the others are symbols.
inline QString UnitTemperature()
{
    return QCoreApplication::translate("HistoryTexts", "温度");
}
inline QString UnitHumidity()
{
    return QCoreApplication::translate("HistoryTexts", "湿度");
}
inline QString ReportHead()
{
    return QCoreApplication::translate("HistoryTexts", "参数历史的链头");
}
// Quotes a whole command for the reader to type, so it has to stay in step with
// FolderTexts::Usage(). The lines printed below it are meant to be saved as the file given to
// --head.
inline QString ReportHeadNote()
{
    return QCoreApplication::translate("HistoryTexts",
                                       "以下几行可存为文件，用 vx2810-console --verify-history history.db --head 文件 核对参数历史：");
}
inline QString ReferenceTitle()
{
    return QCoreApplication::translate("HistoryTexts", "参考标准");
}
// The rules are spelled out in the text: one line, at most 200 characters, no blanks at either
// end. If the input check changes, this sentence and its translations must change too.
inline QString ReferenceIdentityBad()
{
    return QCoreApplication::translate("HistoryTexts", "请填写参考标准的名称或编号（一行，最多 200 个字符，前后不留空格）。");
}
inline QString ReferenceDueBad()
{
    return QCoreApplication::translate("HistoryTexts", "请填写参考标准的校准有效期。");
}
// %1 the due date.
inline QString ReferenceOverdue()
{
    return QCoreApplication::translate("HistoryTexts", "参考标准的校准已于 %1 到期，不能用来出具证书。");
}
// %1 why.
inline QString ReportNotRecorded()
{
    return QCoreApplication::translate("HistoryTexts", "证书未生成：参数历史无法记下这份证书（%1）。");
}
inline QString ReportOperatorSignature()
{
    return QCoreApplication::translate("HistoryTexts", "操作员签字：");
}
inline QString ReportSignatureDate()
{
    return QCoreApplication::translate("HistoryTexts", "日期：");
}
// %1 this page, %2 the pages in all.
inline QString ReportPage()
{
    return QCoreApplication::translate("HistoryTexts", "第 %1 页，共 %2 页");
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
// Despite its name, the text stands for the last write of each channel and not for all rows.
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

// The command line's chain check: %1 the file, %2 its rows in all.
inline QString VerifyIntact()
{
    return QCoreApplication::translate("HistoryTexts", "%1：哈希链完好，共 %2 行");
}
// %1 the table, %2 its rows, %3 its last row's id, %4 its chain value.
inline QString VerifyTableHead()
{
    return QCoreApplication::translate("HistoryTexts", "  %1：%2 行，最后一行 %3，链值 %4");
}
// %1 the file, %2 the table, %3 the row. A row's chain value depends on the row before it, so a
// break found at row 12 may come from a change to row 12 or to row 11, which is why the text names
// both.
inline QString VerifyBroken()
{
    return QCoreApplication::translate("HistoryTexts",
                                       "%1：哈希链在%2第 %3 行断开（该行或其前一行被改动、插入或删除）");
}
inline QString VerifyUnreadable()
{
    return QCoreApplication::translate("HistoryTexts", "%1：无法检查（%2）");
}
// The five table names leave out the word 表, because ReasonTableGone(), ReasonOldTableGone() and
// VerifyDropped() add it themselves: 写入记录 becomes 写入记录表已不存在.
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
inline QString MigrationsTable()
{
    return QCoreApplication::translate("HistoryTexts", "迁移记录");
}
inline QString ReportsTable()
{
    return QCoreApplication::translate("HistoryTexts", "报告记录");
}
inline QString ReportReference()
{
    return QCoreApplication::translate("HistoryTexts", "参考标准");
}
inline QString ReportReferenceDue()
{
    return QCoreApplication::translate("HistoryTexts", "参考标准的校准有效期至");
}
inline QString ReportRows()
{
    return QCoreApplication::translate("HistoryTexts", "报告所依据的记录");
}
inline QString MigrationVersions()
{
    return QCoreApplication::translate("HistoryTexts", "结构版本");
}
inline QString ReasonNoKey()
{
    return QCoreApplication::translate("HistoryTexts", "参数历史的密钥无法取得");
}
inline QString ReasonFolder()
{
    return QCoreApplication::translate("HistoryTexts", "该位置是一个文件夹，不是文件");
}
inline QString ReasonEmpty()
{
    return QCoreApplication::translate("HistoryTexts", "文件是空的");
}
inline QString ReasonNoHistory()
{
    return QCoreApplication::translate("HistoryTexts", "文件中没有参数历史");
}
// %1 the table.
inline QString ReasonTableGone()
{
    return QCoreApplication::translate("HistoryTexts", "%1表已不存在");
}
// %1 the table.
inline QString ReasonOldTableGone()
{
    return QCoreApplication::translate("HistoryTexts", "旧文件的%1表已不存在，文件未迁移，原样保留");
}
// %1 the table, %2 the row.
inline QString ReasonOldChainBroken()
{
    return QCoreApplication::translate("HistoryTexts", "旧文件的哈希链在%1第 %2 行断开，文件未迁移，原样保留");
}
// %1 the head's file.
inline QString ReasonHeadMissing()
{
    return QCoreApplication::translate("HistoryTexts", "链头文件 %1 不存在：文件末尾的记录是否被删去已无法核对，文件不再写入");
}
// %1 the head's file, %2 what is wrong.
inline QString ReasonHeadUnreadable()
{
    return QCoreApplication::translate("HistoryTexts", "链头文件 %1 无法识别（%2），文件不再写入");
}
// %1 the head's file.
inline QString ReasonOtherKey()
{
    return QCoreApplication::translate("HistoryTexts", "链头文件 %1 不是用本机的密钥生成的，文件不再写入");
}
// %1 the table, %2 the head's file.
inline QString ReasonShorterThanHead()
{
    return QCoreApplication::translate("HistoryTexts", "%1比链头文件 %2 记下的少，末尾的记录被删去，文件不再写入");
}
// %1 the table, %2 the head's file.
inline QString ReasonHeadDiffers()
{
    return QCoreApplication::translate("HistoryTexts", "%1中链头文件 %2 记下的那一行已被改动，文件不再写入");
}
// The Head texts say what is wrong with a head file and go into %2 of ReasonHeadUnreadable() or
// VerifyHeadUnreadable(). Together they describe its layout: the line history-head 1, lines for
// the tables, and a mac line at the end.
inline QString HeadTooLarge()
{
    return QCoreApplication::translate("HistoryTexts", "内容过长，不是链头");
}
inline QString HeadNotAHead()
{
    return QCoreApplication::translate("HistoryTexts", "第一行不是 history-head 1");
}
// %1 is the number of lines expected, not the number found.
inline QString HeadLineCount()
{
    return QCoreApplication::translate("HistoryTexts", "应有 %1 行");
}
// %1 the line, %2 the table's name.
inline QString HeadTableLine()
{
    return QCoreApplication::translate("HistoryTexts", "第 %1 行应为：%2 最后一行 行数 链值");
}
// %1 the table's name.
inline QString HeadCounts()
{
    return QCoreApplication::translate("HistoryTexts", "%1 的行号或行数不对");
}
// %1 the table's name.
inline QString HeadChainValue()
{
    return QCoreApplication::translate("HistoryTexts", "%1 的链值不是 64 位十六进制数");
}
inline QString HeadMacLine()
{
    return QCoreApplication::translate("HistoryTexts", "最后一行应为：mac 和 64 位十六进制数");
}
// The key texts separate a store that cannot be reached, a store without the key and a damaged
// key. These call for different remedies, so they should not be merged into one message.
inline QString KeyStoreUnreachable()
{
    return QCoreApplication::translate("HistoryTexts", "无法连接系统的密钥存储");
}
inline QString KeyNotInStore()
{
    return QCoreApplication::translate("HistoryTexts", "密钥存储中没有参数历史的密钥");
}
inline QString KeyStoredDamaged()
{
    return QCoreApplication::translate("HistoryTexts", "密钥存储中的参数历史密钥已损坏");
}
// %1 the storage's reason.
inline QString KeyNotStored()
{
    return QCoreApplication::translate("HistoryTexts", "新密钥无法存入密钥存储（%1）");
}
// %1 the key file.
inline QString KeyFileIsFolder()
{
    return QCoreApplication::translate("HistoryTexts", "密钥文件 %1 是一个文件夹");
}
// %1 the key file.
inline QString KeyFileMissing()
{
    return QCoreApplication::translate("HistoryTexts", "密钥文件 %1 不存在");
}
// %1 the key file, %2 why.
inline QString KeyFileNotWritten()
{
    return QCoreApplication::translate("HistoryTexts", "密钥文件 %1 无法写入（%2）");
}
// %1 the key file, %2 why.
inline QString KeyFileUnreadable()
{
    return QCoreApplication::translate("HistoryTexts", "密钥文件 %1 无法读取（%2）");
}
// %1 the key file.
inline QString KeyFileDamaged()
{
    return QCoreApplication::translate("HistoryTexts", "密钥文件 %1 的内容不是密钥");
}
// %1 the file, %2 the table.
inline QString VerifyDropped()
{
    return QCoreApplication::translate("HistoryTexts", "%1：%2表已不存在（被删除）");
}
// %1 the file, %2 the head's file.
inline QString VerifyNoHead()
{
    return QCoreApplication::translate("HistoryTexts", "%1：链头文件 %2 不存在，末尾被删去的记录无法发现；请用 --head 给出别处保存的链头");
}
// %1 the file, %2 what is wrong.
inline QString VerifyHeadUnreadable()
{
    return QCoreApplication::translate("HistoryTexts", "%1：链头无法识别（%2）");
}
// %1 the file.
inline QString VerifyHeadForged()
{
    return QCoreApplication::translate("HistoryTexts", "%1：链头的校验值不符，链头被改动或来自别的密钥");
}
// %1 the file, %2 the table, %3 the rows of the head.
inline QString VerifyEmptied()
{
    return QCoreApplication::translate("HistoryTexts", "%1：%2已被清空（链头记有 %3 行）");
}
// %1 the file, %2 the table, %3 the head's rows, %4 the file's.
inline QString VerifyCutOff()
{
    return QCoreApplication::translate("HistoryTexts", "%1：%2末尾的记录被删去（链头记有 %3 行，文件中有 %4 行）");
}
// %1 and %2 the versions, %3 the time.
// %1 the file, %2 the table.
inline QString VerifyHeadDiffers()
{
    return QCoreApplication::translate("HistoryTexts", "%1：%2中链头记下的那一行的链值与链头不符（行被改动，链值被重算）");
}
// %1 the version before, %2 the version after, %3 the time. The sentence shows %3 ahead of %2, so
// fill the markers by number and not by their place in the text.
inline QString VerifyMigrated()
{
    return QCoreApplication::translate("HistoryTexts", "  结构版本 %1 于 %3 迁移到 %2");
}
// %1 the version.
inline QString VerifyOlderSchema()
{
    return QCoreApplication::translate("HistoryTexts", "  文件为旧的结构版本 %1：哈希链未加密钥，也没有链头，末尾被删去的记录无法发现");
}
// %1 why the key cannot be had.
inline QString VerifyNotAuthenticated()
{
    return QCoreApplication::translate("HistoryTexts", "  只核对了哈希链的形式，未能核对真实性：%1");
}
// This text and VerifyHeadOption() cover an option whose value is missing; OptionGivenTwice()
// covers a repeated one, with the option's name as %1.
inline QString VerifyKeyOption()
{
    return QCoreApplication::translate("HistoryTexts", "命令行参数 --key 后面缺少密钥文件。");
}
inline QString VerifyHeadOption()
{
    return QCoreApplication::translate("HistoryTexts", "命令行参数 --head 后面缺少链头文件。");
}
// %1 the file.
inline QString VerifyHeadFileUnreadable()
{
    return QCoreApplication::translate("HistoryTexts", "链头文件 %1 无法读取。");
}
// %1 the option.
inline QString OptionGivenTwice()
{
    return QCoreApplication::translate("HistoryTexts", "命令行参数 %1 只能给一次。");
}
// Unlike the messages built with FolderTexts::WithUsage(), the option messages here carry no usage
// line, so a caller that wants one has to add it.
inline QString VerifyValueMissing()
{
    return QCoreApplication::translate("HistoryTexts", "命令行参数 --verify-history 后面缺少文件。");
}
inline QString VerifyGivenTwice()
{
    return QCoreApplication::translate("HistoryTexts", "命令行参数 --verify-history 只能给一次。");
}

} // namespace HistoryTexts
