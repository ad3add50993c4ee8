#pragma once

#include <QCoreApplication>
#include <QString>

// Why a file the console writes could not be written, in the words every save
// and the recorder use.
namespace FilesTexts {

inline QString ReasonDiskFull()
{
    return QCoreApplication::translate("FilesTexts", "磁盘已满");
}
inline QString ReasonNotWritable()
{
    return QCoreApplication::translate("FilesTexts", "没有写入权限或文件夹只读");
}
// The recorder makes its folder; a save does not.
inline QString ReasonFolderMissing()
{
    return QCoreApplication::translate("FilesTexts", "文件夹不存在，也无法创建");
}
inline QString ReasonFolderGone()
{
    return QCoreApplication::translate("FilesTexts", "文件夹已不存在");
}
inline QString ReasonIsFolder()
{
    return QCoreApplication::translate("FilesTexts", "路径是一个文件夹");
}
inline QString ReasonDanglingLink()
{
    return QCoreApplication::translate("FilesTexts", "路径是一个链接，它指向的位置不存在");
}
// %1 the system's own words.
inline QString ReasonOther()
{
    return QCoreApplication::translate("FilesTexts", "系统错误：%1");
}

} // namespace FilesTexts
