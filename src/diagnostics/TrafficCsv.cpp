#include "diagnostics/TrafficCsv.h"

#include "codec/HexText.h"
#include "shared/CsvField.h"
#include "shared/IsoLocalTime.h"
#include "texts/DiagnosticsTexts.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Rows go to the file in pieces of about this size.
constexpr qsizetype ChunkBytes = 64 * 1024;

// Writes all of bytes; false with errno set when the file takes no more.
bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A new file beside path, named after it; -1 with errno set when none can be made.
int CreateBeside(const QByteArray& path, QByteArray& created)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        created = path + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(created.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

QString FrameTime(const TrafficFrame& frame)
{
    return IsoLocalTime(QDateTime::fromMSecsSinceEpoch(frame.wallMs));
}

QString FrameDirection(const TrafficFrame& frame)
{
    return frame.direction == Direction::Sent ? DiagnosticsTexts::Sent() : DiagnosticsTexts::Received();
}

QString FrameBytes(const TrafficFrame& frame)
{
    return ShowHex(frame.bytes);
}

QString FrameVerdict(const TrafficFrame& frame)
{
    if (frame.discarded)
        return DiagnosticsTexts::Discarded(static_cast<int>(frame.bytes.size()));
    return frame.verdict ? DescribeVerdict(*frame.verdict) : QString();
}

QString Milliseconds(std::int64_t micros)
{
    return QString::number(static_cast<double>(micros) / 1000.0, 'f', 1);
}

QString FrameResponse(const TrafficFrame& frame)
{
    return frame.responseMicros ? Milliseconds(*frame.responseMicros) : QString();
}

QByteArray TrafficCsvHeader()
{
    return QByteArrayLiteral("time,direction,length,bytes,verdict,response_ms\n");
}

QByteArray TrafficCsvRow(const TrafficFrame& frame)
{
    const QStringList fields = {CsvField(FrameTime(frame)),          CsvField(FrameDirection(frame)),
                                QString::number(frame.bytes.size()), CsvField(FrameBytes(frame)),
                                CsvField(FrameVerdict(frame)),       CsvField(FrameResponse(frame))};
    return fields.join(QLatin1Char(',')).toUtf8() + '\n';
}

int SaveTrafficCsv(const QString& path, int count, const std::function<const TrafficFrame&(int)>& frame)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    const int fd = CreateBeside(target, temporary);
    if (fd < 0)
        return errno;
    QByteArray chunk = TrafficCsvHeader();
    bool written = true;
    for (int i = 0; written && i < count; ++i) {
        chunk += TrafficCsvRow(frame(i));
        if (chunk.size() >= ChunkBytes) {
            written = WriteAll(fd, chunk);
            chunk.clear();
        }
    }
    written = written && WriteAll(fd, chunk);
    int failed = written ? 0 : errno;
    if (failed == 0 && ::fdatasync(fd) != 0)
        failed = errno;
    if (::close(fd) != 0 && failed == 0)
        failed = errno;
    if (failed == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        failed = errno;
    if (failed != 0)
        ::unlink(temporary.constData());
    return failed;
}
