#include "recording/RecordSink.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

WriteResult WriteResultOf(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return {WriteProblem::DiskFull, {}};
    case EACCES:
    case EPERM:
    case EROFS:
        return {WriteProblem::NotWritable, {}};
    case ENOENT:
    case ENOTDIR:
        return {WriteProblem::FolderMissing, {}};
    case EEXIST:
        return {WriteProblem::Exists, QString::fromLocal8Bit(std::strerror(code))};
    default:
        return {WriteProblem::Other, QString::fromLocal8Bit(std::strerror(code))};
    }
}

namespace {

class FileSink final : public RecordSink {
public:
    ~FileSink() override { Close(); }

    WriteResult Create(const QString& folder, const QString& fileName) override
    {
        Close();
        const QByteArray folderPath = QFile::encodeName(folder);
        if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
            // mkpath does not say why; asking once more for the folder itself gets the reason.
            if (::mkdir(folderPath.constData(), 0777) != 0 && errno != EEXIST)
                return WriteResultOf(errno);
        }
        path_ = QFile::encodeName(QDir(folder).filePath(fileName));
        fd_ = ::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0)
            return WriteResultOf(errno);
        size_ = 0;
        return {};
    }

    WriteResult Append(const QByteArray& bytes) override
    {
        const char* data = bytes.constData();
        auto left = static_cast<std::size_t>(bytes.size());
        while (left > 0) {
            const ssize_t n = ::write(fd_, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                const int code = n < 0 ? errno : ENOSPC;
                // Take back what part of it did go in: the file ends with a whole line.
                // Shrinking a regular file frees space and does not fail on a full disk.
                [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(size_));
                return WriteResultOf(code);
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        size_ += bytes.size();
        return {};
    }

    WriteResult Sync() override
    {
        if (::fdatasync(fd_) != 0)
            return WriteResultOf(errno);
        struct stat open {};
        struct stat named {};
        if (::fstat(fd_, &open) != 0)
            return WriteResultOf(errno);
        if (open.st_nlink == 0 || ::stat(path_.constData(), &named) != 0 || named.st_ino != open.st_ino ||
            named.st_dev != open.st_dev)
            return {WriteProblem::FileRemoved, {}};
        return {};
    }

    void Close() override
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    void Remove() override
    {
        Close();
        ::unlink(path_.constData());
    }

    std::int64_t Size() const override { return size_; }

private:
    QByteArray path_;
    int fd_ = -1;
    std::int64_t size_ = 0;
};

} // namespace

std::unique_ptr<RecordSink> MakeFileSink()
{
    return std::make_unique<FileSink>();
}
