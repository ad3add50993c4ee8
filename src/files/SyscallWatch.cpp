/*
 * Keeps one watcher per thread; a guard holds the one before it and puts that back on its end.
 */
#include "files/SyscallWatch.h"

#include <utility>

namespace {

thread_local SyscallWatcher watcher;

} // namespace

SyscallWatch::SyscallWatch(SyscallWatcher installed) : previous_(std::exchange(watcher, std::move(installed))) {}

SyscallWatch::~SyscallWatch()
{
    watcher = std::move(previous_);
}

void ReportSyscall(const SyscallEvent& event)
{
    if (watcher)
        watcher(event);
}
