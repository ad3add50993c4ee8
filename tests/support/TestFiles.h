#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes content to path, replacing what was there; false when it could not be written in full.
inline bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
