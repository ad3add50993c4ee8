#include "lifecycle/QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t writeEnd = -1;

void WriteSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

QuitOnSignals::QuitOnSignals(QObject* parent) : QObject(parent)
{
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitOnSignals::OnReadable);

    struct sigaction action {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    // A signal in the middle of a read or write of the port must not fail it.
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (int i = 0; i < signalCount; ++i)
        installed_ = sigaction(quitSignals[i], &action, &previous_[i]) == 0 && installed_;
}

QuitOnSignals::~QuitOnSignals()
{
    for (int i = 0; i < signalCount; ++i)
        sigaction(quitSignals[i], &previous_[i], nullptr);
    writeEnd = -1;
    for (int fd : pipe_)
        if (fd >= 0)
            close(fd);
}

void QuitOnSignals::OnReadable()
{
    unsigned char byte = 0;
    while (read(pipe_[0], &byte, 1) == 1)
        if (signal_ == 0)
            signal_ = byte;
    // exit() rather than quit(): it also ends a dialog's own loop, such as the
    // login dialog's before the application's loop has started.
    QCoreApplication::exit(0);
}
