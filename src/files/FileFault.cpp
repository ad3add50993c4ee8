/*
 * Sorts the errno of a failed file step into the few troubles an operator can act on, and words
 * them. Reason goes through Trouble, so the step counts as well as the code: ENOENT at Resolve is
 * a dangling link, at Open a missing folder.
 */
#include "files/FileFault.h"

#include "texts/FilesTexts.h"

#include <cerrno>
#include <cstring>

FileTrouble TroubleOf(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileTrouble::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileTrouble::NotWritable;
    case ENOENT:
    case ENOTDIR:
        return FileTrouble::FolderGone;
    case EISDIR:
        return FileTrouble::IsFolder;
    default:
        return FileTrouble::Other;
    }
}

FileTrouble FileFault::Trouble() const
{
    // Resolving a path that is not there is no failure: only a link can leave nothing at its end.
    if (step == FileStep::Resolve && code == ENOENT)
        return FileTrouble::DanglingLink;
    return TroubleOf(code);
}

QString FileFault::Reason() const
{
    return TroubleText(Trouble(), SystemText(code));
}

QString TroubleText(FileTrouble trouble, const QString& detail)
{
    // Without a default label, compilers can warn when a new trouble has no text here.
    switch (trouble) {
    case FileTrouble::DiskFull:
        return FilesTexts::ReasonDiskFull();
    case FileTrouble::NotWritable:
        return FilesTexts::ReasonNotWritable();
    case FileTrouble::FolderGone:
        return FilesTexts::ReasonFolderGone();
    case FileTrouble::IsFolder:
        return FilesTexts::ReasonIsFolder();
    case FileTrouble::DanglingLink:
        return FilesTexts::ReasonDanglingLink();
    case FileTrouble::Other:
        break;
    }
    // Only this text takes the detail; the fixed reasons above drop it.
    return FilesTexts::ReasonOther().arg(detail);
}

QString SystemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
