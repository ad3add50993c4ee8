#pragma once

#include <QDateTime>
#include <QString>

// The folder of the readings files, beside the other settings files.
QString RecordsFolder(const QString& appFolder);

// records/readings-YYYYMMDD-HHMMSS.csv by the time a file starts, in its own zone (local); a
// second file started within the same second gets "-2", "-3", ... (attempt 1
// is the plain name) so that no file is ever written over.
QString RecordFileName(const QDateTime& started, int attempt = 1);
