/*
 * Turns a COM number into text for the user, either a short state for the port list or the reasons
 * an opening was refused. Both ways resolve the number to a device and probe it only if there is
 * one. A problem with the port settings is added to the answer and does not replace it.
 */
#include "devices/PortState.h"

#include "devices/OpenRefusal.h"
#include "transport/PortNames.h"
#include "texts/DevicesTexts.h"

#include <QStringList>

QString PortListTooltip(int number, const QString& appFolder, const PathProber& probe)
{
    const PortDevice target = ResolvePort(static_cast<std::int16_t>(number), appFolder);
    // Stands both for a number without a device and for a device the probe does not find.
    QString state = DevicesTexts::StateMissing();
    if (!target.device.isEmpty()) {
        const PathFacts facts = probe(target.device);
        // A loop is tested apart from existence, since its path counts as not existing. Permission
        // comes before the kind of file, as in ClassifyRefusal.
        if (LinkLoops(facts))
            state = DevicesTexts::StateLinkLoop();
        else if (facts.exists && facts.accessError != 0)
            state = DevicesTexts::StateNoPermission();
        else if (facts.exists && !facts.characterDevice)
            state = DevicesTexts::StateNotSerial();
        else if (facts.exists)
            state = DevicesTexts::StateMayOpen();
    }
    if (target.problem)
        state = DevicesTexts::StateWithPortsSetProblem(state, target.problem->problem);
    return DevicesTexts::PortTooltip(number, target.device, state);
}

QString RefusedOpenLines(int number, const QString& appFolder, QSerialPort::SerialPortError portError,
                         const QString& portErrorText, const PathProber& probe, const ConsoleUser& user)
{
    const PortDevice target = ResolvePort(static_cast<std::int16_t>(number), appFolder);
    QStringList lines;
    if (target.device.isEmpty()) {
        lines << DevicesTexts::ReasonNoDevice(number);
    } else {
        const PathFacts facts = probe(target.device);
        // The same facts give the reason and its details, so both describe one look at the device.
        lines << RefusalLine(target.device, ClassifyRefusal(facts, portError), facts, portErrorText, user);
    }
    if (target.problem)
        lines << DevicesTexts::ReasonPortsSet(target.problem->problem);
    return lines.join(u'\n');
}
