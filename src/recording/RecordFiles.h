#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// The folder of the readings files, beside the other settings files.
QString RecordsFolder(const QString& appFolder);

// records/readings-YYYYMMDD-HHMMSS.csv by the time a file starts, in its own zone (local); a
// second file started within the same second gets "-2", "-3", ... (attempt 1
// is the plain name) so that no file is ever written over. Another station
// of the bus than the main window's has readings-<station>-YYYYMMDD-HHMMSS.csv.
QString RecordFileName(const QDateTime& started, int attempt = 1, std::optional<std::uint8_t> station = {});
