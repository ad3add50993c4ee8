#pragma once

#include <QByteArray>

#include <functional>

// The system calls the writers are made of, as they were made.
enum class Syscall { Open, Write, DataSync, Truncate, Close, Rename, FolderSync };

struct SyscallEvent {
    Syscall call = Syscall::Open;
    int fd = -1;     // the descriptor written, synced or closed; the one opened
    int code = 0;    // 0 or the errno the call returned
    QByteArray path; // what was opened or renamed to; the folder synced
};

// Watches the real calls of this thread and their results without changing
// them: a test can see that a sync was made and its result heeded, and can
// act on the world between two calls (fill the disk, put a name in the way).
using SyscallWatcher = std::function<void(const SyscallEvent&)>;

// Installs watcher for the calls of this thread until the returned guard goes.
class SyscallWatch {
public:
    explicit SyscallWatch(SyscallWatcher watcher);
    ~SyscallWatch();
    SyscallWatch(const SyscallWatch&) = delete;
    SyscallWatch& operator=(const SyscallWatch&) = delete;

private:
    SyscallWatcher previous_;
};

// Tells the watcher of this thread, if any, of a call made.
void ReportSyscall(const SyscallEvent& event);
