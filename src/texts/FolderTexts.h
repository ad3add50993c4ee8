/*
 * Words the start-up messages about the command line, lang.set and the settings folder. Mistakes
 * in --folder, --lang or an unknown argument go through WithUsage(), which adds the usage line
 * below the message; the folder and file messages stand alone. Arguments are filled in here, so
 * callers receive finished text.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// Messages about the folder that holds the settings files and about the
// command line that chooses it.
namespace FolderTexts {

// Names the options that the messages here and in HistoryTexts quote, so a renamed option has to
// change in all of them. The nested brackets show --key and --head as additions to
// --verify-history.
inline QString Usage()
{
    return QCoreApplication::translate(
        "FolderTexts", "用法：vx2810-console [--folder 文件夹] [--lang en|zh] [--verify-history 文件 [--key 密钥文件] [--head 链头文件]]");
}

// The message must be complete when it comes in, as nothing is filled in afterwards. Usage() is
// fetched on each call, so both parts come out in the language active at that moment.
inline QString WithUsage(const QString& message)
{
    return message + u'\n' + Usage();
}

inline QString FolderValueMissing()
{
    return WithUsage(QCoreApplication::translate("FolderTexts", "命令行参数 --folder 后面缺少文件夹。"));
}

inline QString FolderGivenTwice()
{
    return WithUsage(QCoreApplication::translate("FolderTexts", "命令行参数 --folder 只能给一次。"));
}

inline QString UnknownArgument(const QString& argument)
{
    // The argument is filled in before the usage line is added, so only the message is searched
    // for a marker.
    return WithUsage(QCoreApplication::translate("FolderTexts", "不认识的命令行参数：%1").arg(argument));
}

inline QString LangValueMissing()
{
    return WithUsage(
        QCoreApplication::translate("FolderTexts", "命令行参数 --lang 后面缺少语言（en 或 zh）。"));
}

inline QString LangGivenTwice()
{
    return WithUsage(QCoreApplication::translate("FolderTexts", "命令行参数 --lang 只能给一次。"));
}

inline QString LangUnknown(const QString& value)
{
    return WithUsage(
        QCoreApplication::translate("FolderTexts", "命令行参数 --lang 只能是 en 或 zh，不能是 %1。")
            .arg(value));
}

// lang.set is ignored: the console starts in Chinese.
inline QString LangSetBadValue(const QString& value)
{
    return QCoreApplication::translate("FolderTexts",
                                       "lang.set 中的“%1”不是语言，只能是 en 或 zh；界面仍用中文。")
        .arg(value);
}
inline QString LangSetUnreadable(const QString& reason)
{
    return QCoreApplication::translate("FolderTexts", "lang.set 无法读取（%1）；界面仍用中文。").arg(reason);
}

// The ChosenFolder messages blame the value given with --folder. The DataFolder messages below are
// for the folder used without it, and therefore suggest --folder as a way out.
inline QString ChosenFolderMissing(const QString& folder)
{
    return QCoreApplication::translate("FolderTexts", "--folder 指定的文件夹不存在：%1").arg(folder);
}

inline QString ChosenFolderNotAFolder(const QString& folder)
{
    return QCoreApplication::translate("FolderTexts", "--folder 指定的不是文件夹：%1").arg(folder);
}

inline QString ChosenFolderNotWritable(const QString& folder)
{
    return QCoreApplication::translate("FolderTexts", "--folder 指定的文件夹不能写入：%1").arg(folder);
}

inline QString NoHomeFolder()
{
    return QStringLiteral(
        "找不到存放设置文件的用户文件夹：环境变量 HOME 没有设置。请用 --folder 指定一个文件夹。");
}

// The line break is part of the source text, so a translation has to supply its own to keep the
// advice on a second line.
inline QString DataFolderNotCreated(const QString& folder)
{
    return QCoreApplication::translate(
               "FolderTexts",
               "无法创建存放设置文件的文件夹：%1\n请检查权限，或用 --folder 指定另一个文件夹。")
        .arg(folder);
}

inline QString DataFolderNotWritable(const QString& folder)
{
    return QCoreApplication::translate(
               "FolderTexts",
               "存放设置文件的文件夹不能写入：%1\n请检查权限，或用 --folder 指定另一个文件夹。")
        .arg(folder);
}

inline QString DefaultFileNotWritten(const QString& file, const QString& reason)
{
    // One arg() call fills both, so a percent sign in the path cannot disturb the reason.
    return QCoreApplication::translate("FolderTexts", "无法写入默认设置文件 %1：%2").arg(file, reason);
}

} // namespace FolderTexts
