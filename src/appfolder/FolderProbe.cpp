#include "appfolder/FolderProbe.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

FolderState ProbeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FolderState::Missing;
    if (!info.isDir())
        return FolderState::NotAFolder;
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".vx2810-probe-XXXXXX")));
    return probe.open() ? FolderState::Writable : FolderState::NotWritable;
}

bool IsInstalledLayout(const QString& executableFolder)
{
    // VX_INSTALL_MARK: the share folder relative to the bin folder, from the install layout.
    return QFileInfo(QDir(executableFolder).filePath(QStringLiteral(VX_INSTALL_MARK))).isDir();
}
