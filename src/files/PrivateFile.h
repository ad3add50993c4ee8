#pragma once

#include "files/WholeFile.h"

#include <QFileDevice>
#include <QString>

#include <optional>

// Files that hold secrets or an audit trail: only their owner may read or
// write them.
inline constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The whole-file writer's options for such a file.
inline WholeFileOptions PrivateOptions()
{
    WholeFileOptions options;
    options.permissions = OwnerOnly;
    return options;
}

// Why a secret's file may not be used: others may read or write it. The
// message names the command that mends it, as ssh does for its keys. None
// when only its owner has access (or the file is not there).
std::optional<QString> OpenToOthers(const QString& path);

// Makes an empty file at path that only its owner may use, unless something
// is there already; the system's errno when it could not, else 0.
int CreatePrivateFile(const QString& path);
