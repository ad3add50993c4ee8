#pragma once

#include <QString>

// Why a file the console writes could not be written, in the words every save
// and the recorder use.
namespace FilesTexts {

inline const QString ReasonDiskFull = QStringLiteral("磁盘已满");
inline const QString ReasonNotWritable = QStringLiteral("没有写入权限或文件夹只读");
// The recorder makes its folder; a save does not.
inline const QString ReasonFolderMissing = QStringLiteral("文件夹不存在，也无法创建");
inline const QString ReasonFolderGone = QStringLiteral("文件夹已不存在");
inline const QString ReasonIsFolder = QStringLiteral("路径是一个文件夹");
inline const QString ReasonDanglingLink = QStringLiteral("路径是一个链接，它指向的位置不存在");
// %1 the system's own words.
inline const QString ReasonOther = QStringLiteral("系统错误：%1");

} // namespace FilesTexts
