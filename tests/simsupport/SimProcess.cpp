/*
 * Runs the instrument simulator as a child process for one test and lets the test observe and
 * disturb it through files in a temporary folder. Start launches it and returns once its first
 * output line has named the device. From then on the simulator's log is the source for events and
 * errors, read afresh from disk on each query, while faults go the other way through a control
 * file. Destruction stops the process, politely first and then by force.
 */
#include "SimProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSaveFile>
#include <QThread>
#include <QtGlobal>

#include <csignal>
#include <ctime>
#include <sys/prctl.h>

namespace {

const QByteArray listening = "vx2810-sim listening on ";

QList<QByteArray> LogLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // split gives at least one element even for an empty file, so removeLast always has something
    // to drop. "a\nb" yields only "a", and "a\n" yields "a" as well.
    QList<QByteArray> lines = file.readAll().split('\n');
    // A line still being written has no newline yet.
    lines.removeLast();
    return lines;
}

} // namespace

SimProcess::~SimProcess()
{
    Stop();
}

QString SimProcess::Program()
{
    return QStringLiteral(VX_SIM_PATH);
}

std::int64_t SimProcess::NowMicros()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool SimProcess::Start(const QStringList& extraArgs, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        // A failed start leaves no process running. The message is already built at this point, so
        // its errorString() describes the start and not this kill.
        Kill();
        return false;
    };
    if (!dir_.isValid())
        return fail(QStringLiteral("no temporary folder: %1").arg(dir_.errorString()));
    process_.setStandardErrorFile(dir_.filePath(QStringLiteral("sim.err")));
    // The instrument also stops by itself when its parent ends; this covers
    // the moments before it has said so.
    EndWithThisProcess(process_);
    process_.start(Program(),
                   QStringList{QStringLiteral("--link"), DevicePath(), QStringLiteral("--log"), LogPath(),
                               QStringLiteral("--control"), dir_.filePath(QStringLiteral("control"))} +
                       extraArgs);
    if (!process_.waitForStarted(5000))
        return fail(QStringLiteral("%1 did not start: %2").arg(Program(), process_.errorString()));
    const QDeadlineTimer deadline(5000);
    while (!process_.canReadLine()) {
        // Output may arrive without a full line, so the loop waits again, but only for what is
        // left of the shared five seconds.
        if (deadline.hasExpired() || !process_.waitForReadyRead(int(deadline.remainingTime()))) {
            // Gives a simulator that is just exiting a moment to finish writing its error output,
            // which the message quotes.
            process_.waitForFinished(100);
            return fail(QStringLiteral("vx2810-sim did not report its device: %1").arg(ErrorOutput()));
        }
    }
    const QByteArray line = process_.readLine().trimmed();
    if (!line.startsWith(listening))
        return fail(
            QStringLiteral("unexpected first line of vx2810-sim: %1").arg(QString::fromLocal8Bit(line)));
    slavePath_ = QString::fromLocal8Bit(line.mid(listening.size()));
    return true;
}

QString SimProcess::DevicePath() const
{
    if (!linkPath_.isEmpty())
        return linkPath_;
    return dir_.filePath(QStringLiteral("ttyVX"));
}

QString SimProcess::LogPath() const
{
    return dir_.filePath(QStringLiteral("sim.log"));
}

void SimProcess::SetFaults(const QString& controlText)
{
    // QSaveFile replaces the control file only on commit, so a reader finds the old text or the
    // new one, never half of it.
    QSaveFile file(dir_.filePath(QStringLiteral("control")));
    if (!file.open(QIODevice::WriteOnly) || file.write(controlText.toLocal8Bit()) < 0 || !file.commit())
        qWarning("SimProcess: cannot write the control file: %s", qPrintable(file.errorString()));
}

QList<SimEvent> SimProcess::Events() const
{
    QList<SimEvent> events;
    for (const QByteArray& line : LogLines(LogPath())) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || (fields[1] != "RX" && fields[1] != "TX"))
            continue;
        SimEvent event;
        event.micros = fields[0].toLongLong();
        event.kind = fields[1] == "RX" ? SimEvent::Kind::Rx : SimEvent::Kind::Tx;
        // The rest of the line is one hex byte per field: "1500 RX 01 ff" becomes an Rx event at
        // 1500 with bytes 0x01 and 0xff.
        for (qsizetype i = 2; i < fields.size(); ++i)
            event.bytes.append(char(fields[i].toUInt(nullptr, 16)));
        events.append(event);
    }
    return events;
}

// The count covers the whole log, not just new events. On timeout the shorter list is returned, so
// callers must check its size.
QList<SimEvent> SimProcess::WaitForEvents(int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QList<SimEvent> events = Events();
    while (events.size() < count && !deadline.hasExpired()) {
        // Keeps Qt objects of the calling thread working while it waits.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
        events = Events();
    }
    return events;
}

QStringList SimProcess::Errors() const
{
    QStringList errors;
    for (const QByteArray& line : LogLines(LogPath())) {
        const qsizetype kind = line.indexOf(" ERR ");
        if (kind > 0)
            errors.append(QString::fromLocal8Bit(line.mid(kind + 5)));
    }
    return errors;
}

QString SimProcess::ErrorOutput() const
{
    QFile file(dir_.filePath(QStringLiteral("sim.err")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
}

void SimProcess::Kill()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(5000);
}

void SimProcess::Stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000))
        Kill();
}

void EndWithThisProcess(QProcess& process)
{
    // Runs in the child before exec, and the setting survives exec, so this must be called before
    // start().
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void WritePortsSet(const QString& folder, int comNumber, const QString& device)
{
    QFile file(folder + QStringLiteral("/ports.set"));
    const QByteArray record = QStringLiteral("\"COM%1\",\"%2\"\r\n").arg(comNumber).arg(device).toLocal8Bit();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(record) != record.size())
        qWarning("WritePortsSet: cannot write %s: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
}
