#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary application folder with helpers to write and inspect its files.
class LoginFolder {
public:
    QString path() const { return dir_.path(); }
    QString File(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    bool Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(File(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
    QByteArray Read(const QString& name) const
    {
        QFile file(File(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // True when some file of the folder holds the text in any of the usual encodings.
    bool AnyFileHolds(const QString& text) const
    {
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden)) {
            const QByteArray bytes = Read(name);
            if (bytes.contains(text.toUtf8()) || bytes.contains(text.toLocal8Bit()) ||
                bytes.contains(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)))
                return true;
        }
        return false;
    }

private:
    QTemporaryDir dir_;
};
