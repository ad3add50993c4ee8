#include "devices/OpenRefusal.h"

#include "texts/DevicesTexts.h"

#include <QStringList>

#include <cerrno>

namespace {

bool Denied(int error)
{
    return error == EACCES || error == EPERM;
}

bool Gone(int error)
{
    return error == ENOENT || error == ENXIO || error == ENODEV || error == EIO;
}

constexpr unsigned ReadWrite = 6;

QString NameOr(const QString& name, unsigned id)
{
    return name.isEmpty() ? QString::number(id) : name;
}

// The fix for a device the user may not read and write. The mode bits that
// apply are those of the owner for the owner, else those of the group for a
// member in force, else those for everyone else.
QString AccessAdvice(const QString& device, const PathFacts& facts, const ConsoleUser& user)
{
    using namespace DevicesTexts;
    const unsigned ownerBits = (facts.mode >> 6) & 7;
    const unsigned groupBits = (facts.mode >> 3) & 7;
    const unsigned otherBits = facts.mode & 7;
    const bool groupGrants = (groupBits & ReadWrite) == ReadWrite;
    if (facts.ownerId == user.id)
        return (ownerBits & ReadWrite) == ReadWrite ? AdviceBeyondMode() : AdviceOwnerBits(device);
    if (user.groups.contains(facts.groupId))
        return groupGrants ? AdviceBeyondMode() : AdviceAdministrator();
    if ((otherBits & ReadWrite) == ReadWrite)
        return AdviceBeyondMode();
    // Joining the group helps only where the group may read and write, and
    // no one should join root's group for a serial port.
    if (!groupGrants || facts.groupId == 0)
        return AdviceAdministrator();
    const QString group = NameOr(facts.groupName, facts.groupId);
    if (user.joinedGroups.contains(facts.groupId))
        return AdviceLogInAgain(group);
    return AdviceJoinGroup(group, user.name);
}

} // namespace

OpenRefusal ClassifyRefusal(const PathFacts& facts, QSerialPort::SerialPortError portError)
{
    if (LinkLoops(facts))
        return OpenRefusal::LinkLoop;
    if (!facts.exists)
        return OpenRefusal::Missing;
    if (Denied(facts.accessError) || Denied(facts.openError))
        return OpenRefusal::NoPermission;
    if (!facts.characterDevice)
        return OpenRefusal::NotSerial;
    if (facts.openError == EBUSY)
        return OpenRefusal::Busy;
    if (Gone(facts.openError))
        return OpenRefusal::Missing;
    if (facts.openError == 0 && !facts.terminal)
        return OpenRefusal::NotSerial;
    // It opens and is a terminal, yet the port refused it: the port's lock
    // file or exclusive mode of another program.
    if (facts.openError == 0 &&
        (portError == QSerialPort::PermissionError || portError == QSerialPort::OpenError))
        return OpenRefusal::Busy;
    return OpenRefusal::Other;
}

QString RefusalLine(const QString& device, OpenRefusal refusal, const PathFacts& facts,
                    const QString& portErrorText, const ConsoleUser& user)
{
    switch (refusal) {
    case OpenRefusal::Missing:
        return DevicesTexts::ReasonMissing(device);
    case OpenRefusal::LinkLoop:
        return DevicesTexts::ReasonLinkLoop(device);
    case OpenRefusal::NoPermission:
        return DevicesTexts::ReasonNoPermission(
            device, NameOr(facts.ownerName, facts.ownerId), NameOr(facts.groupName, facts.groupId),
            QStringLiteral("%1").arg(facts.mode, 4, 8, QLatin1Char('0')), AccessAdvice(device, facts, user));
    case OpenRefusal::NotSerial:
        return DevicesTexts::ReasonNotSerial(device);
    case OpenRefusal::Busy: {
        if (facts.holders.isEmpty())
            return DevicesTexts::ReasonBusy(device);
        QStringList holders;
        for (const PortHolder& holder : facts.holders)
            holders << DevicesTexts::Holder(holder.program, holder.pid);
        return DevicesTexts::ReasonBusyBy(device, holders.join(DevicesTexts::HolderSeparator()));
    }
    case OpenRefusal::Other:
        break;
    }
    return DevicesTexts::ReasonOther(device, portErrorText);
}
