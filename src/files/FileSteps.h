#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The checked system calls every writer of the console is made of. Each
// returns 0 or the errno of the call that failed, and tells SyscallWatch.

// Creates path, which must not exist yet, for writing; fd is set on success.
int CreateNewFile(const QByteArray& path, int& fd, unsigned mode = 0666);

// Opens path, which must exist, for writing at its end; fd is set on success.
int OpenToAppend(const QByteArray& path, int& fd);

// Writes all of bytes; a write that takes nothing counts as a full disk.
int WriteAll(int fd, QByteArrayView bytes);

// The file's data on the disk.
int SyncData(int fd);

// Cuts the file back to size: what part of a refused write reached it.
int TruncateFile(int fd, qint64 size);

// A close that fails is a write that failed (NFS, quotas).
int CloseFile(int fd);

// from takes the name to, replacing what was there.
int RenameFile(const QByteArray& from, const QByteArray& to);

// The folder's entries on the disk: a rename or a new file outlives a power cut.
int SyncFolder(const QByteArray& folder);
