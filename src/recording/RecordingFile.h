#pragma once

#include "recording/TrendStore.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A readings file read back for the trend. The polls are kept in the order
// of the file, cut into runs wherever the time goes back (the clock was set
// back), so that every reading shows at the time it was taken and no line
// joins two stretches that overlap in time.
struct RecordedReadings {
    std::vector<TrendStore> runs;
    std::int64_t polls = 0;
    std::optional<QString> note; // a torn last line passed over
};

// Reads the lines of a readings file as they come, in pieces of any size.
// The first line that is not what this program writes ends the reading with
// a message naming the line; only a last line without its line end (a write
// cut short by a crash) is passed over, with a note.
class RecordingParser {
public:
    // False once the bytes are known not to be a readings file.
    bool Feed(const char* data, std::size_t size);
    // The end of the file: the readings, or why the file is not one.
    std::optional<QString> Finish();

    const std::optional<QString>& Problem() const { return problem_; }
    RecordedReadings Take() { return std::move(readings_); }

private:
    bool Line(const char* data, std::size_t size);
    std::optional<QString> DataLine(const char* data, std::size_t size);
    void Add(std::int64_t ms, const TileRegisters& registers);

    RecordedReadings readings_;
    QByteArray pending_; // the start of a line whose end has not come yet
    int line_ = 0;       // lines taken whole
    std::int64_t lastMs_ = 0;
    std::size_t columns_ = 0; // as the header names them
    std::optional<QString> problem_;
};

// What reading a file gives: the readings, or one message naming what is wrong.
struct RecordingRead {
    RecordedReadings readings;
    std::optional<QString> problem;
};

// Reads the file at path in pieces; progress(done, total) is told the bytes
// read after each piece and may ask the reading to stop by returning false.
RecordingRead ReadRecordingFile(const QString& path,
                                const std::function<bool(std::int64_t done, std::int64_t total)>& progress);
