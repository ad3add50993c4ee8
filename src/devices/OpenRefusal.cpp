#include "devices/OpenRefusal.h"

#include "texts/DevicesTexts.h"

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

} // namespace

OpenRefusal ClassifyRefusal(const PathFacts& facts, QSerialPort::SerialPortError portError)
{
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

QString RefusalLine(const QString& device, OpenRefusal refusal, const QString& portErrorText,
                    const QString& userName)
{
    switch (refusal) {
    case OpenRefusal::Missing:
        return DevicesTexts::ReasonMissing(device);
    case OpenRefusal::NoPermission:
        return DevicesTexts::ReasonNoPermission(device, userName);
    case OpenRefusal::NotSerial:
        return DevicesTexts::ReasonNotSerial(device);
    case OpenRefusal::Busy:
        return DevicesTexts::ReasonBusy(device);
    case OpenRefusal::Other:
        break;
    }
    return DevicesTexts::ReasonOther(device, portErrorText);
}
