#pragma once

#include <QString>

enum class FolderState { Missing, NotAFolder, NotWritable, Writable };

// Whether files can be made in the folder, found by making one: access()
// says yes to root everywhere and knows nothing of a read-only mount.
FolderState ProbeFolder(const QString& path);

// True when the executable's folder is laid out as the install step leaves it:
// the console's share folder beside the bin folder. An installed copy keeps its
// files per user even where it could write (root can write anywhere).
bool IsInstalledLayout(const QString& executableFolder);
