/*
 * Words what can go wrong when settings and record files are read or written, from a stray quote
 * to an unwritable path. The functions fill in their own values and return finished text. They are
 * built to nest: a field or line problem becomes the reason of SkippedRecord() or
 * RecordNotStorable(), and Problem() puts the file's name in front. Field, line and record numbers
 * appear exactly as passed, so callers have to count from 1.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// What is wrong with a settings file, as the operator reads it. File names are
// those the operator sees in the program's folder.
namespace SettingsTexts {

// The two-argument arg() replaces both markers in one pass, so a percent sign and digit inside the
// file name are left alone.
inline QString Problem(const QString& file, const QString& problem)
{
    return QCoreApplication::translate("SettingsTexts", "%1：%2").arg(file, problem);
}

inline QString EndsBeforeField(int field)
{
    return QCoreApplication::translate("SettingsTexts", "第 %1 个字段之前文件已结束").arg(field);
}
inline QString BlankLine(int line)
{
    return QCoreApplication::translate("SettingsTexts", "第 %1 行是空行").arg(line);
}
inline QString NoClosingQuote(int field, int line)
{
    return QCoreApplication::translate("SettingsTexts", "第 %2 行第 %1 个字段缺少右引号")
        .arg(field)
        .arg(line);
}
inline QString TextAfterClosingQuote(int field, int line)
{
    return QCoreApplication::translate("SettingsTexts", "第 %2 行第 %1 个字段的右引号后还有文字")
        .arg(field)
        .arg(line);
}
inline QString StrayQuote(int field, int line)
{
    return QCoreApplication::translate("SettingsTexts", "第 %2 行第 %1 个字段中有多余的双引号")
        .arg(field)
        .arg(line);
}
// A line of a file of records that is no record of its own.
inline QString TooFewFields(int found, int wanted)
{
    return QCoreApplication::translate("SettingsTexts", "只有 %1 个字段，应有 %2 个").arg(found).arg(wanted);
}
inline QString TooManyFields(int wanted)
{
    return QCoreApplication::translate("SettingsTexts", "字段多于 %1 个").arg(wanted);
}
inline QString MissingField(int field)
{
    return QCoreApplication::translate("SettingsTexts", "缺少第 %1 个字段").arg(field);
}
inline QString LineTooLong(qsizetype bytes)
{
    return QCoreApplication::translate("SettingsTexts", "这一行超过 %1 字节").arg(bytes);
}
inline QString HoldsNul()
{
    return QCoreApplication::translate("SettingsTexts", "含有空字符（NUL）");
}
inline QString NotANumber(int field, const QString& value)
{
    return QCoreApplication::translate("SettingsTexts", "第 %1 个字段不是整数：“%2”").arg(field).arg(value);
}
// The value is text, so a number too large for any integer type can still be shown as it stands in
// the file. It is filled in last, so nothing in it is taken for a marker.
inline QString OutOfRange(int field, int bits, const QString& value)
{
    return QCoreApplication::translate("SettingsTexts", "第 %1 个字段超出 %2 位整数的范围：%3")
        .arg(field)
        .arg(bits)
        .arg(value);
}
inline QString FieldNotStorable(int field)
{
    return QCoreApplication::translate("SettingsTexts", "第 %1 个字段含有双引号或换行，本文件无法保存")
        .arg(field);
}
// Which of the records to be written cannot be stored, counted from 1.
inline QString RecordNotStorable(int record, const QString& reason)
{
    return QCoreApplication::translate("SettingsTexts", "第 %1 条记录：%2").arg(record).arg(reason);
}
inline QString RecordNotEncodable()
{
    return QCoreApplication::translate("SettingsTexts", "记录中有系统编码无法保存的字符");
}

inline QString Missing()
{
    return QCoreApplication::translate("SettingsTexts", "文件不存在");
}
inline QString CannotRead(const QString& reason)
{
    return QCoreApplication::translate("SettingsTexts", "无法读取：%1").arg(reason);
}
inline QString TooLarge(qint64 bytes)
{
    return QCoreApplication::translate("SettingsTexts", "文件过大（%1 字节），不是设置文件").arg(bytes);
}
// For a file whose size is not known; TooLarge() is the form that states the bytes.
inline QString TooLargeUnsized()
{
    return QCoreApplication::translate("SettingsTexts", "文件过大，不是设置文件");
}
inline QString NotText()
{
    return QCoreApplication::translate("SettingsTexts", "含有不是系统编码文字的字节");
}
inline QString CannotWrite(const QString& reason)
{
    return QCoreApplication::translate("SettingsTexts", "无法写入：%1").arg(reason);
}
// %2 the file's whole path.
inline QString CannotWriteFile(const QString& reason, const QString& path)
{
    return QCoreApplication::translate("SettingsTexts", "无法写入：%1（%2）").arg(reason, path);
}
inline QString NotAFile()
{
    return QCoreApplication::translate("SettingsTexts", "同名的不是普通文件");
}
// The same finding as NotAFile(), already worded as a failed write. Passing it to CannotWrite()
// would say "无法写入" twice.
inline QString NotOrdinaryFile()
{
    return QCoreApplication::translate("SettingsTexts", "无法写入：同名的不是普通文件");
}

// One line of a record file that was passed over; the others were read.
inline QString SkippedRecord(int line, const QString& reason)
{
    return QCoreApplication::translate("SettingsTexts", "第 %1 行的记录无法读取，已跳过（%2）")
        .arg(line)
        .arg(reason);
}
// More passed-over records than one message lists.
inline QString MoreSkipped(int count)
{
    return QCoreApplication::translate("SettingsTexts", "另有 %1 条记录无法读取，也已跳过").arg(count);
}

} // namespace SettingsTexts
