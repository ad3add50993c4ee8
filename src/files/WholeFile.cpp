#include "files/WholeFile.h"

#include "files/FileSteps.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

mode_t ModeOf(QFileDevice::Permissions permissions)
{
    const auto bits = static_cast<unsigned>(permissions.toInt());
    return static_cast<mode_t>((((bits >> 12) & 7U) << 6) | (((bits >> 4) & 7U) << 3) | (bits & 7U));
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

} // namespace

WholeFile::WholeFile(const QString& path, WholeFileOptions options)
    : options_(std::move(options)), target_(QFile::encodeName(path))
{
    fault_ = Begin();
}

WholeFile::~WholeFile()
{
    if (!committed_)
        Abandon();
}

std::optional<FileFault> WholeFile::Step(FileStep step, int code)
{
    if (code == 0 && options_.failAt)
        code = options_.failAt(step);
    if (code == 0)
        return std::nullopt;
    return FileFault{step, code};
}

std::optional<FileFault> WholeFile::Begin()
{
    bool setMode = options_.permissions.has_value();
    mode_t mode = setMode ? ModeOf(*options_.permissions) : 0;
    bool exists = false;
    struct stat info {};
    int code = 0;
    if (::lstat(target_.constData(), &info) != 0) {
        if (errno != ENOENT)
            code = errno;
    } else {
        exists = true;
        if (S_ISLNK(info.st_mode)) {
            // The link stays; the file it names is replaced.
            if (char* real = ::realpath(target_.constData(), nullptr)) {
                target_ = real;
                std::free(real);
                code = ::stat(target_.constData(), &info) == 0 ? 0 : errno;
            } else {
                code = errno;
            }
        }
        if (code == 0 && S_ISDIR(info.st_mode))
            code = EISDIR;
    }
    if (const auto fault = Step(FileStep::Resolve, code))
        return fault;
    folder_ = FolderOf(target_);
    if (exists && !setMode) {
        mode = info.st_mode & 07777;
        setMode = true;
    }

    for (int attempt = 0; attempt < 16; ++attempt) {
        temporary_ = target_ + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + '~';
        code = CreateNewFile(temporary_, fd_);
        if (code != EEXIST)
            break;
    }
    if (code == 0 && setMode && ::fchmod(fd_, mode) != 0)
        code = errno;
    const std::optional<FileFault> opened = Step(FileStep::Open, code);
    if (!opened)
        return std::nullopt;
    code = opened->code;
    Abandon();
    if (exists && options_.inPlaceWhenFolderRefuses && (code == EACCES || code == EPERM)) {
        fd_ = ::open(target_.constData(), O_WRONLY | O_CLOEXEC);
        if (fd_ >= 0)
            return std::nullopt;
        code = errno;
    }
    return FileFault{FileStep::Open, code};
}

bool WholeFile::Write(QByteArrayView bytes)
{
    if (fault_)
        return false;
    if (temporary_.isEmpty()) {
        pending_ += bytes;
        return true;
    }
    fault_ = Step(FileStep::Write, WriteAll(fd_, bytes));
    if (fault_)
        Abandon();
    return !fault_;
}

std::optional<FileFault> WholeFile::Commit()
{
    if (fault_ || committed_)
        return fault_;
    if (temporary_.isEmpty())
        fault_ = CommitInPlace();
    else {
        fault_ = Step(FileStep::Sync, SyncData(fd_));
        if (!fault_) {
            const int fd = std::exchange(fd_, -1);
            fault_ = Step(FileStep::Close, CloseFile(fd));
        }
        if (!fault_) {
            const int renamed = ::rename(temporary_.constData(), target_.constData()) == 0 ? 0 : errno;
            fault_ = Step(FileStep::Rename, renamed);
        }
        if (fault_) {
            Abandon();
            return fault_;
        }
        temporary_.clear();
        fault_ = Step(FileStep::SyncFolder, SyncFolder(folder_));
    }
    committed_ = true;
    return fault_;
}

std::optional<FileFault> WholeFile::CommitInPlace()
{
    const auto size = static_cast<off_t>(pending_.size());
    // Room for the new bytes before the first of them goes over the old ones.
    int reserved = ::posix_fallocate(fd_, 0, size);
    if (reserved == EOPNOTSUPP || reserved == EINVAL)
        reserved = 0;
    std::optional<FileFault> fault = Step(FileStep::Write, reserved);
    if (!fault)
        fault = Step(FileStep::Write, WriteAll(fd_, pending_));
    if (!fault)
        fault = Step(FileStep::Write, ::ftruncate(fd_, size) == 0 ? 0 : errno);
    if (!fault)
        fault = Step(FileStep::Sync, SyncData(fd_));
    const int fd = std::exchange(fd_, -1);
    const int closed = CloseFile(fd);
    if (!fault)
        fault = Step(FileStep::Close, closed);
    return fault;
}

void WholeFile::Abandon()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

std::optional<FileFault> WriteWholeFile(const QString& path, QByteArrayView bytes, WholeFileOptions options)
{
    WholeFile file(path, std::move(options));
    file.Write(bytes);
    return file.Commit();
}
