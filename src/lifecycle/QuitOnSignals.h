#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// Ends the application the clean way on SIGTERM, SIGINT and SIGHUP. The
// signal handler only writes a byte to a pipe; the event loop reads it and
// tells the application to quit, so that the windows close and the serial
// port is closed, its lock file with it, as on any other end. One at a time.
class QuitOnSignals : public QObject {
public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;
    // Puts back the actions the signals had before.
    ~QuitOnSignals() override;

    // False when the pipe or a handler could not be set up; the signals then
    // keep their default actions.
    bool Installed() const { return installed_; }
    // A signal came: a loop started after it would never be told to end.
    bool Requested() const { return signal_ != 0; }
    int Signal() const { return signal_; }

private:
    void OnReadable();

    static constexpr int signalCount = 3;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[signalCount] {};
    bool installed_ = false;
    int signal_ = 0;
};
