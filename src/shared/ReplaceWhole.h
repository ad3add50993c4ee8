#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

#include <optional>

// Replaces the file at path with bytes through a temporary file beside it, so
// that a crash or a full disk leaves the old file or the new one, whole.
// permissions, when given, are those of the new file; inPlace lets Qt write
// in place where the folder refuses the temporary file. Returns why it failed.
inline std::optional<QString> ReplaceWhole(const QString& path, const QByteArray& bytes,
                                           std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                                           bool inPlace = false)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(inPlace);
    // Unbuffered: with Qt's write buffer a write refused at commit (full disk,
    // file size limit) still let commit() report success over an empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if ((permissions && !file.setPermissions(*permissions)) || file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
