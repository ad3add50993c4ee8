#include "recording/RecordFiles.h"

#include <QDir>

QString RecordsFolder(const QString& appFolder)
{
    return QDir(appFolder).filePath(QStringLiteral("records"));
}

QString RecordFileName(const QDateTime& started, int attempt)
{
    const QString stem =
        QStringLiteral("readings-") + started.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (attempt <= 1)
        return stem + QStringLiteral(".csv");
    return stem + QStringLiteral("-%1.csv").arg(attempt);
}
