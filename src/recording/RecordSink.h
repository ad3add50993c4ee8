#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

// Why a readings file could not be written.
enum class WriteProblem { None, DiskFull, NotWritable, FolderMissing, FileRemoved, TooSlow, Exists, Other };

struct WriteResult {
    WriteProblem problem = WriteProblem::None;
    QString detail; // the system's own words, for Other
    explicit operator bool() const { return problem == WriteProblem::None; }
};

// One readings file, written only by the writer's worker thread. The seam
// behind the writer: tests put a file system that fills up behind it.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    // Creates the file (and its folder); an existing file gives Exists and is left alone.
    virtual WriteResult Create(const QString& folder, const QString& fileName) = 0;
    // Appends all of bytes or nothing: a write cut short is taken back, so
    // the file ends where it ended before.
    virtual WriteResult Append(const QByteArray& bytes) = 0;
    // Makes what was appended durable and checks the file is still in its place.
    virtual WriteResult Sync() = 0;
    virtual void Close() = 0;
    // Closes and takes away the file Create made: a file that could not get
    // its header is not left behind as an empty one.
    virtual void Remove() = 0;
    virtual std::int64_t Size() const = 0;
};

// What an errno of a failed file operation means for the operator.
WriteResult WriteResultOf(int errnoCode);

// The real file system.
std::unique_ptr<RecordSink> MakeFileSink();

// The operator's words for a problem.
QString ProblemText(const WriteResult& result);
