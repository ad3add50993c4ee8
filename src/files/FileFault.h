#pragma once

#include <QString>

// The steps of writing a file, in order: a fault names the one that failed.
enum class FileStep {
    Resolve,    // what is at the path: a link is followed, a folder refused
    Open,       // the new file beside the target, or the target itself when written in place
    Write,      // the bytes
    Sync,       // onto the disk: a reading or a setting outlives a power cut
    Close,      // where a network or quota file system reports a late failure
    Rename,     // the new file takes the target's name: the commit
    SyncFolder, // the new name onto the disk
};

// What a failure means for the operator.
enum class FileTrouble { DiskFull, NotWritable, FolderGone, IsFolder, DanglingLink, Other };

// The trouble an errno of a failed file operation stands for.
FileTrouble TroubleOf(int code);

struct FileFault {
    FileStep step = FileStep::Open;
    int code = 0; // the errno of the step
    FileTrouble Trouble() const;
    // The operator's words (磁盘已满, …), the system's own for anything else.
    QString Reason() const;
    bool operator==(const FileFault&) const = default;
};

// The operator's words for a trouble; detail is the system's text for Other.
QString TroubleText(FileTrouble trouble, const QString& detail);

// The system's own words for an errno.
QString SystemText(int code);
