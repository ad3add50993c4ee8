#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

// One line of the virtual instrument's event log.
struct SimEvent {
    enum class Kind { Rx, Tx };
    std::int64_t micros = 0; // CLOCK_MONOTONIC, comparable with SimProcess::NowMicros()
    Kind kind = Kind::Rx;
    QByteArray bytes;
};

// The virtual instrument vx2810-sim as a child process, with its device link,
// event log and control file in a temporary folder of its own.
class SimProcess {
public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess();

    // The built vx2810-sim.
    static QString Program();
    static std::int64_t NowMicros();

    // Starts the instrument with --link, --log and --control in its folder
    // plus extraArgs, and waits up to 5 s until it serves.
    bool Start(const QStringList& extraArgs, QString* error = nullptr);

    // Keeps the link at path instead of in the instrument's own folder, so a
    // second instrument can take the link path of a first one. Before Start.
    void SetLinkPath(const QString& path) { linkPath_ = path; }
    QString DevicePath() const;                      // the link to the device
    QString SlavePath() const { return slavePath_; } // the device itself, /dev/pts/N
    QString LogPath() const;

    // Replaces the fault switches, one per line ("late 300", "silent"; empty:
    // none). Atomic: the instrument reads the old text or the new one.
    void SetFaults(const QString& controlText);

    QList<SimEvent> Events() const;
    // Waits up to timeoutMs (processing events) until the log holds count events.
    QList<SimEvent> WaitForEvents(int count, int timeoutMs) const;
    // ERR lines of the log: requests the instrument could not take, bad control lines.
    QStringList Errors() const;
    // What the instrument wrote to its standard error.
    QString ErrorOutput() const;

    // SIGKILL: the device vanishes as when a cable is pulled; the link stays behind.
    void Kill();
    // SIGTERM, then waits for the instrument to remove its link and end.
    void Stop();
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    qint64 Pid() const { return process_.processId(); }
    int ExitCode() const { return process_.exitCode(); }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString slavePath_;
    QString linkPath_;
};

// Makes a child started by process end when this process ends, however it
// ends (an assertion, a signal), so that no test leaves anything running.
void EndWithThisProcess(QProcess& process);

// Writes ports.set into an application folder: "COM<n>","<device>" CR LF.
void WritePortsSet(const QString& folder, int comNumber, const QString& device);
