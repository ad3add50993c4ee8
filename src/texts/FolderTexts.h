#pragma once

#include <QCoreApplication>
#include <QString>

// Messages about the folder that holds the settings files and about the
// command line that chooses it.
namespace FolderTexts {

inline QString Usage()
{
    return QCoreApplication::translate("FolderTexts",
                                       "用法：vx2810-console [--folder 文件夹] [--verify-history 文件]");
}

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
    return WithUsage(QCoreApplication::translate("FolderTexts", "不认识的命令行参数：%1").arg(argument));
}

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
    return QCoreApplication::translate("FolderTexts", "无法写入默认设置文件 %1：%2").arg(file, reason);
}

} // namespace FolderTexts
