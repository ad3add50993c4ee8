/*
 * Words a refused port for the log and passes start-up's messages on to it. AgentRefusalLine
 * resolves the port number to a device, probes that device and lets Explain choose the event and
 * the text; main installs it as the serial component's refusal explainer. It returns finished log
 * lines rather than writing them, and AgentMessages::Show knows such lines in a prompt by their
 * leading '<'.
 */
#include "agent/AgentPort.h"

#include "agent/AgentLog.h"

#include "devices/OpenRefusal.h"
#include "devices/PathProbe.h"
#include "texts/AgentTexts.h"
#include "texts/DevicesTexts.h"
#include "transport/PortNames.h"

#include <QStringList>

namespace {

struct Cause {
    QString event;
    QString text;
};

// The console's words where they name nothing of its window.
Cause Explain(const QString& device, const PathFacts& facts, QSerialPort::SerialPortError error, const QString& errorText)
{
    const OpenRefusal refusal = ClassifyRefusal(facts, error);
    // Called only in the cases that need the console's words, so the others never ask for the
    // current user.
    const auto console = [&] { return RefusalLine(device, refusal, facts, errorText, CurrentUser()); };
    switch (refusal) {
    case OpenRefusal::Missing: return {QStringLiteral("port_gone"), AgentTexts::PortMissing(device)};
    case OpenRefusal::LinkLoop: return {QStringLiteral("port_link_loop"), AgentTexts::PortLinkLoop(device)};
    case OpenRefusal::NoPermission:
        // The mode is written in octal, filled with zeros to four digits: 432 becomes 0660.
        return {QStringLiteral("port_denied"),
                AgentTexts::PortNoPermission(device, facts.ownerName, facts.groupName,
                                             QStringLiteral("%1").arg(facts.mode, 4, 8, QLatin1Char('0')))};
    case OpenRefusal::NotSerial: return {QStringLiteral("port_not_serial"), console()};
    case OpenRefusal::Busy: return {QStringLiteral("port_busy"), console()};
    case OpenRefusal::Other: break;
    }
    return {QStringLiteral("port_refused"), console()};
}

} // namespace

QString AgentRefusalLine(std::int16_t number, const QString& folder, QSerialPort::SerialPortError error,
                         const QString& errorText)
{
    const QString port = QStringLiteral("COM%1").arg(number);
    const PortDevice target = ResolvePort(number, folder);
    QStringList lines;
    // Without a device there is nothing to probe, so the open's error and its text go unused here.
    if (target.device.isEmpty()) {
        lines << LogLine(LogPriority::Error, QStringLiteral("port_unmapped"), {{QStringLiteral("port"), port}},
                         DevicesTexts::ReasonNoDevice(number));
    } else {
        const Cause cause = Explain(target.device, ProbePath(target.device), error, errorText);
        lines << LogLine(LogPriority::Error, cause.event,
                         {{QStringLiteral("port"), port}, {QStringLiteral("device"), target.device}}, cause.text);
    }
    // Added whichever branch ran, so the result may hold two lines, each with its own priority;
    // Show splits them again.
    if (target.problem)
        lines << LogLine(LogPriority::Warning, QStringLiteral("settings_bad"), {{QStringLiteral("file"), target.problem->file}},
                         DevicesTexts::ReasonPortsSet(target.problem->problem));
    return lines.join(u'\n');
}

void AgentMessages::Show(const QString& prompt, const QString&, MessageIcon icon)
{
    // Compared with a whole line, so a line that differs by one character is logged as a message.
    static const QString inUse = QStringLiteral("Selected serial port has been used by other devices!");
    const LogPriority priority = icon == MessageIcon::Warning ? LogPriority::Warning : LogPriority::Info;
    for (const QString& line : prompt.split(u'\n')) {
        if (line == inUse || line.isEmpty())
            continue;
        // AgentRefusalLine's lines are logged as they are.
        if (line.startsWith(u'<'))
            WriteLogLine(line);
        else
            Log(priority, QStringLiteral("message"), {}, line);
    }
}
