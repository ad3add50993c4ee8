/*
 * Starts the counterparts the line tests talk to and ends them again. A peer program is launched
 * through PeerProcess, which picks the port first, so that it can go into a configuration file or
 * argument list, and then polls that port until it answers. The echoing adapter needs no program:
 * a thread of this process copies bytes between a pseudo-terminal and the instrument's device
 * until a byte in a pipe tells it to stop.
 */
#include "LinePeers.h"

#include "Broker.h"
#include "SimProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PeerProcess::PeerProcess() : port_(FreePort()) {}

bool PeerProcess::Start(const QString& program, const QStringList& args, QString* error)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Output goes to a file in the peer's own folder, so no pipe has to be drained while the test
    // runs.
    process_.setStandardOutputFile(QDir(dir_.path()).filePath(QStringLiteral("out.log")));
    EndWithThisProcess(process_);
    process_.start(program, args);
    if (!process_.waitForStarted(10000)) {
        if (error)
            *error = program + QStringLiteral(" did not start: ") + process_.errorString();
        return false;
    }
    // This time counts from the moment the program has started; the wait above has its own 10 s.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        if (Listening(port_))
            return true;
        QThread::msleep(20);
    }
    if (error)
        *error = program + QStringLiteral(" does not listen on ") + QString::number(port_);
    // The process is not ended here; that is left to Stop(), which the destructor calls.
    return false;
}

void PeerProcess::Stop()
{
    // Makes a second call harmless, such as the destructor's after an explicit Stop(), and covers
    // a peer that was never started.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // A program that has not ended 5 s after the polite request is killed; the second wait
    // collects it.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool StartSer2net(PeerProcess& peer, const QString& device, bool telnet, QString* error)
{
    const QString path = QDir(peer.Folder()).filePath(QStringLiteral("ser2net.yaml"));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral("%YAML 1.1\n---\n"
                                "connection: &line\n"
                                "  accepter: %1tcp,127.0.0.1,%2\n"
                                "  connector: serialdev,%3,9600n81,local\n")
                     .arg(telnet ? QStringLiteral("telnet(rfc2217),") : QString())
                     .arg(peer.Port())
                     .arg(device)
                     .toUtf8());
    // Closing writes out what is buffered, which must happen before ser2net reads the file.
    config.close();
    // The option -n keeps ser2net from detaching, so the process that Stop() ends is the server
    // itself.
    return peer.Start(QStringLiteral("/usr/sbin/ser2net"),
                      {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-P"),
                       QDir(peer.Folder()).filePath(QStringLiteral("ser2net.pid")), QStringLiteral("-c"),
                       path},
                      error);
}

bool StartPymodbus(PeerProcess& peer, const QList<int>& units, QString* error)
{
    QStringList list;
    for (const int unit : units)
        list << QString::number(unit);
    // The unit ids travel as one argument: 2 and 5 become "2,5".
    return peer.Start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(VX_PYMODBUS_SERVER), QString::number(peer.Port()), list.join(u','),
                       QString::number(PeerRegisterBase)},
                      error);
}

bool StartLibmodbusServer(PeerProcess& peer, QString* error)
{
    return peer.Start(QStringLiteral(VX_LIBMODBUS_SERVER),
                      {QString::number(peer.Port()), QString::number(PeerRegisterBase)}, error);
}

EchoingAdapter::~EchoingAdapter()
{
    // The thread sleeps in poll() without a time limit, so a byte in the pipe wakes it. It must be
    // joined before the descriptors it uses are closed.
    if (thread_.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const auto n = ::write(stop_[1], &stop, 1);
        thread_.join();
    }
    // After a Start() that failed halfway, the descriptors not yet opened are still -1 and are
    // skipped.
    for (const int fd : {master_, instrument_, stop_[0], stop_[1]})
        if (fd >= 0)
            ::close(fd);
}

bool EchoingAdapter::Start(const QString& instrumentDevice)
{
    int slave = -1;
    char name[256] = {};
    // Only the master side is kept; the console opens the other side later by its name.
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0)
        return false;
    ::close(slave);
    path_ = QString::fromLocal8Bit(name);
    instrument_ = ::open(instrumentDevice.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (instrument_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0)
        return false;
    // In raw mode the terminal layer neither echoes nor translates bytes nor waits for line ends,
    // any of which would spoil binary frames.
    termios raw{};
    ::tcgetattr(instrument_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(instrument_, TCSANOW, &raw);
    // Comes last, because Run() copies the descriptors into its poll set once, at its beginning.
    thread_ = std::thread([this] { Run(); });
    return true;
}

void EchoingAdapter::Run()
{
    pollfd fds[3] = {{master_, POLLIN, 0}, {instrument_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    char buffer[512];
    const auto put = [](int fd, const char* bytes, ssize_t n) {
        [[maybe_unused]] const auto written = ::write(fd, bytes, static_cast<size_t>(n));
    };
    // Anything on the stop pipe ends the loop before further bytes are copied.
    while (::poll(fds, 3, -1) >= 0 && !fds[2].revents) {
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                // The echo is written before the instrument gets the request, so the console sees
                // its own bytes ahead of the reply.
                put(master_, buffer, n);
                put(instrument_, buffer, n);
            }
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(instrument_, buffer, sizeof buffer);
            if (n > 0)
                put(master_, buffer, n);
        }
        // The console's side closed between two tests: wait for it to open again.
        if (fds[0].revents & POLLHUP)
            ::poll(nullptr, 0, 10);
    }
}
