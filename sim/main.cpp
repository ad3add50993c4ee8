/*
 * Runs a simulated Modbus line on a pseudo-terminal until asked to stop. Signals only put a byte
 * in a pipe whose read end goes to Slave, so the clean-up happens in main after Run returns and
 * not in a handler. The pipe is made before StopWithParent, which may itself call RequestStop. The
 * process exits with 2 for bad options, 1 for a failure and 0 for help or a requested stop.
 */
#include "EventLog.h"
#include "Options.h"
#include "Pty.h"
#include "Slave.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

int stopWrite = -1;

void RequestStop(int)
{
    // write may be called from a signal handler; on a full pipe it fails at once, and the bytes
    // already there keep the read end readable.
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(stopWrite, &byte, 1);
}

bool InstallStopSignals(int& stopRead)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    stopRead = fds[0];
    stopWrite = fds[1];
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// The instrument belongs to whoever started it (a test, the demo script): it
// stops the clean way when that process ends, however it ends.
bool StopWithParent(pid_t parent)
{
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
        return false;
    // The parent may have gone before the signal was asked for.
    if (getppid() != parent)
        RequestStop(SIGTERM);
    return true;
}

int Fail(const std::string& message, int code)
{
    std::cerr << "vx2810-sim: " << message << std::endl;
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    // Read before anything else, so that a parent ending during start-up is noticed as a changed
    // getppid.
    const pid_t parent = getppid();
    SimOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error))
        return Fail(error + " (see --help)", 2);
    if (options.help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }
    int stopRead = -1;
    if (!InstallStopSignals(stopRead))
        return Fail("cannot install the stop signals", 1);
    if (!StopWithParent(parent))
        return Fail("cannot follow the parent process", 1);

    Pty pty;
    if (!OpenPty(pty, error))
        return Fail(error, 1);
    EventLog log;
    if (!options.log.empty() && !log.Open(options.log))
        return Fail("cannot write the log " + options.log, 1);
    Slave slave(options, pty, log, stopRead);
    if (!slave.Init(error))
        return Fail(error, 1);
    if (!options.link.empty() && !CreateLink(options.link, pty.slavePath, error))
        return Fail(error, 1);

    std::printf("vx2810-sim listening on %s\n", pty.slavePath.c_str());
    // Flushed because stdout into a pipe is buffered, and a program waiting for this line would
    // not see it while Run blocks.
    std::fflush(stdout);
    const bool stopped = slave.Run();

    if (!options.link.empty())
        RemoveLink(options.link, pty.slavePath);
    return stopped ? 0 : Fail("the pseudo-terminal failed", 1);
}
