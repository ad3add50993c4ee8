#pragma once

#include "files/FileFault.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

// The seam under the writer: asked before each step, a non-zero errno makes
// that step fail with it, undone.
using StepFault = std::function<int(FileStep)>;

struct WholeFileOptions {
    // Those of the new file; by default those of the file it replaces, or the
    // usual ones for a new file.
    std::optional<QFileDevice::Permissions> permissions;
    // Where the folder refuses the new file beside the target but the target
    // itself may be written (a shared install), the target is written in
    // place: its new size is reserved first, so a full disk still leaves it
    // as it was.
    bool inPlaceWhenFolderRefuses = false;
    StepFault failAt;
};

// Replaces the file at path with what is written, whole: the bytes go to a
// new file beside it, onto the disk, and take its name only once every step
// has succeeded. A failure at any step leaves the old file as it was (or no
// file where there was none) and nothing of the new one. A link is followed
// to the file it names; a link to nothing and a folder are refused.
class WholeFile {
public:
    explicit WholeFile(const QString& path, WholeFileOptions options = {});
    // Without a commit, the new file is taken away.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // False once a step has failed; what follows is not written.
    bool Write(QByteArrayView bytes);
    // Puts the new file in place; the first failure of any step, or none.
    std::optional<FileFault> Commit();

private:
    std::optional<FileFault> Begin();
    // Asks the seam, then does the step: a step the seam fails is not done.
    template <class Call> std::optional<FileFault> Run(FileStep step, Call call);
    std::optional<FileFault> CommitInPlace();
    void Abandon();

    WholeFileOptions options_;
    QByteArray target_;
    QByteArray folder_;
    QByteArray temporary_; // empty when writing in place
    QByteArray pending_;   // in place: everything, written at the commit
    int fd_ = -1;
    std::optional<FileFault> fault_;
    bool committed_ = false;
};

// One call for bytes at hand.
std::optional<FileFault> WriteWholeFile(const QString& path, QByteArrayView bytes, WholeFileOptions options = {});
