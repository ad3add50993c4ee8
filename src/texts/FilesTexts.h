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
// %1 the file, %2 the command that mends it.
inline QString OpenToOthers()
{
    return QCoreApplication::translate("FilesTexts", "%1 存有密钥或密码，但其他用户也能读写它，因此不予使用。"
                                                      "请执行以下命令，只让文件的所有者访问它：%2");
}

} // namespace FilesTexts
