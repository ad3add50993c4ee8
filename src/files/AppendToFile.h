#pragma once

#include "files/FileFault.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Adds bytes at the end of the file at path, and headerWhenNew first where
// the file is new or empty, then puts them onto the disk. A failed write is
// cut off again, so the file never ends in part of a line, and a file this
// call made is taken away again when its first write fails.
std::optional<FileFault> AppendToFile(const QString& path, QByteArrayView bytes,
                                      QByteArrayView headerWhenNew = {});
