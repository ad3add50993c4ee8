/*
 * Replaces a file by writing a new one beside it and renaming that over the target. Construction
 * resolves the target and opens the new file, Write fills it, and Commit syncs it, closes it,
 * renames it and syncs the folder, in that order. The first failure stays in fault_ and turns
 * later calls into no-ops. Where the folder refuses and the options allow it, the bytes gather in
 * memory and go over the target at the commit.
 */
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
    // Counted from the right, Qt keeps the owner in the fourth hex digit, the group in the second
    // and others in the first, with the same 4, 2, 1 bits: 0x6000 becomes 0600.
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

template <class Call> std::optional<FileFault> WholeFile::Run(FileStep step, Call call)
{
    int code = options_.failAt ? options_.failAt(step) : 0;
    if (code == 0)
        code = call();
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
    const std::optional<FileFault> resolved = Run(FileStep::Resolve, [&] {
        if (::lstat(target_.constData(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        exists = true;
        if (S_ISLNK(info.st_mode)) {
            // The link stays; the file it names is replaced.
            char* real = ::realpath(target_.constData(), nullptr);
            if (!real)
                return errno;
            target_ = real;
            std::free(real);
            // lstat described the link; the mode to keep is that of the file behind it.
            if (::stat(target_.constData(), &info) != 0)
                return errno;
        }
        return S_ISDIR(info.st_mode) ? EISDIR : 0;
    });
    if (resolved)
        return resolved;
    folder_ = FolderOf(target_);
    if (exists && !setMode) {
        mode = info.st_mode & 07777;
        setMode = true;
    }

    std::optional<FileFault> opened = Run(FileStep::Open, [&] {
        int code = EEXIST;
        for (int attempt = 0; attempt < 16 && code == EEXIST; ++attempt) {
            // The ending is drawn at random, and a name already taken is tried again, up to 16
            // times.
            temporary_ = target_ + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + '~';
            code = CreateNewFile(temporary_, fd_);
        }
        // A name that was not created here must not stay in temporary_, or Abandon would delete
        // another's file.
        if (code != 0)
            temporary_.clear();
        else if (setMode && ::fchmod(fd_, mode) != 0)
            code = errno;
        return code;
    });
    if (!opened)
        return std::nullopt;
    Abandon();
    if (exists && options_.inPlaceWhenFolderRefuses && (opened->code == EACCES || opened->code == EPERM)) {
        opened = Run(FileStep::Open, [&] {
            // No O_TRUNC: the old bytes last until the commit.
            fd_ = ::open(target_.constData(), O_WRONLY | O_CLOEXEC);
            return fd_ < 0 ? errno : 0;
        });
    }
    return opened;
}

bool WholeFile::Write(QByteArrayView bytes)
{
    if (fault_)
        return false;
    if (temporary_.isEmpty()) {
        pending_ += bytes;
        return true;
    }
    fault_ = Run(FileStep::Write, [&] { return WriteAll(fd_, bytes); });
    if (fault_)
        Abandon();
    return !fault_;
}

std::optional<FileFault> WholeFile::Commit()
{
    if (fault_ || committed_)
        return fault_;
    if (temporary_.isEmpty()) {
        fault_ = CommitInPlace();
    } else {
        fault_ = Run(FileStep::Sync, [&] { return SyncData(fd_); });
        // fd_ is given up even when the close fails, so Abandon cannot close it twice.
        if (!fault_)
            fault_ = Run(FileStep::Close, [&] { return CloseFile(std::exchange(fd_, -1)); });
        if (!fault_)
            fault_ = Run(FileStep::Rename, [&] {
                return RenameFile(temporary_, target_);
            });
        if (fault_) {
            Abandon();
            return fault_;
        }
        // The new file now bears the target's name. A failed folder sync is still reported, but
        // the replacement stands and committed_ is set.
        temporary_.clear();
        fault_ = Run(FileStep::SyncFolder, [&] { return SyncFolder(folder_); });
    }
    committed_ = true;
    return fault_;
}

std::optional<FileFault> WholeFile::CommitInPlace()
{
    const auto size = static_cast<off_t>(pending_.size());
    std::optional<FileFault> fault = Run(FileStep::Write, [&] {
        // Room for the new bytes before the first of them goes over the old ones.
        int code = ::posix_fallocate(fd_, 0, size);
        // Some file systems cannot reserve, and an empty content has no length to reserve; the
        // write then goes ahead without.
        if (code == EOPNOTSUPP || code == EINVAL)
            code = 0;
        if (code == 0)
            code = WriteAll(fd_, pending_);
        // Cut last: 60 new bytes over an old 100 would otherwise leave 40 old ones behind them.
        if (code == 0)
            code = TruncateFile(fd_, size);
        return code;
    });
    if (!fault)
        fault = Run(FileStep::Sync, [&] { return SyncData(fd_); });
    // Closed even after a failed step; its result counts only if nothing failed earlier.
    const int closed = CloseFile(std::exchange(fd_, -1));
    if (!fault)
        fault = Run(FileStep::Close, [&] { return closed; });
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
    // The result can be dropped, since Commit returns the same fault.
    file.Write(bytes);
    return file.Commit();
}
