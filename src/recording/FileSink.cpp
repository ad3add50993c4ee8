#include "recording/RecordSink.h"

#include "files/FileFault.h"
#include "files/FileSteps.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

WriteResult WriteResultOf(int code)
{
    if (code == EEXIST)
        return {WriteProblem::Exists, SystemText(code)};
    switch (TroubleOf(code)) {
    case FileTrouble::DiskFull:
        return {WriteProblem::DiskFull, {}};
    case FileTrouble::NotWritable:
        return {WriteProblem::NotWritable, {}};
    case FileTrouble::FolderGone:
        return {WriteProblem::FolderMissing, {}};
    case FileTrouble::IsFolder:
    case FileTrouble::DanglingLink:
    case FileTrouble::Other:
        break;
    }
    return {WriteProblem::Other, SystemText(code)};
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
        folder_ = folderPath;
        path_ = QFile::encodeName(QDir(folder).filePath(fileName));
        if (const int code = CreateNewFile(path_, fd_))
            return WriteResultOf(code);
        size_ = 0;
        created_ = true;
        return {};
    }

    WriteResult Append(const QByteArray& bytes) override
    {
        if (const int code = WriteAll(fd_, bytes)) {
            // Take back what part of it did go in: the file ends with a whole line.
            // Shrinking a regular file frees space and does not fail on a full disk.
            [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(size_));
            return WriteResultOf(code);
        }
        size_ += bytes.size();
        return {};
    }

    WriteResult Sync() override
    {
        if (const int code = SyncData(fd_))
            return WriteResultOf(code);
        // The first sync of a file puts its name on the disk too.
        if (created_) {
            if (const int code = SyncFolder(folder_))
                return WriteResultOf(code);
            created_ = false;
        }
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
            CloseFile(fd_);
        fd_ = -1;
    }

    void Remove() override
    {
        Close();
        ::unlink(path_.constData());
    }

    std::int64_t Size() const override { return size_; }

private:
    QByteArray folder_;
    QByteArray path_;
    int fd_ = -1;
    bool created_ = false;
    std::int64_t size_ = 0;
};

} // namespace

std::unique_ptr<RecordSink> MakeFileSink()
{
    return std::make_unique<FileSink>();
}
