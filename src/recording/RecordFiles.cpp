/*
 * Builds the folder path and the file names for readings from fixed parts and a start time.
 */
#include "recording/RecordFiles.h"

#include <QDir>

namespace {

const QString FolderName = QStringLiteral("records");
const QString NameStem = QStringLiteral("readings-");
const QString NameTime = QStringLiteral("yyyyMMdd-HHmmss");
const QString Suffix = QStringLiteral(".csv");

} // namespace

QString RecordsFolder(const QString& appFolder)
{
    return QDir(appFolder).filePath(FolderName);
}

QString RecordFileName(const QDateTime& started, int attempt, std::optional<std::uint8_t> station)
{
    const QString stem = NameStem + (station ? QStringLiteral("%1-").arg(*station) : QString())
                         + started.toString(NameTime);
    // Station 7 at attempt 2 gives "readings-7-", the time, then "-2.csv"; attempt 1 or less adds
    // no number.
    if (attempt <= 1)
        return stem + Suffix;
    return stem + QStringLiteral("-%1").arg(attempt) + Suffix;
}
