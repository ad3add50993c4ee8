/*
 * Finds the device for a COM number by starting from the platform's default name and letting a
 * record in ports.set replace it. A fault in that file travels along in the result without
 * stopping the search.
 */
#include "transport/PortNames.h"

namespace {

QString DefaultDevice(std::int16_t number)
{
    if (number < 1)
        return {};
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    // These devices count from 0, so COM1 is /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}

} // namespace

PortDevice ResolvePort(std::int16_t number, const QString& appFolder)
{
    PortDevice result{DefaultDevice(number), std::nullopt};
    if (number < 1 || !SettingsFileExists(appFolder, PortsSetFile))
        return result;
    const RecordList ports = ReadPortsSet(appFolder);
    result.problem = ports.error;
    const QString name = QStringLiteral("COM%1").arg(number);
    for (const TextRecord& record : ports.records) {
        // The first match wins; a second record for the same port has no effect.
        if (record.first.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            result.device = record.second;
            break;
        }
    }
    return result;
}

QString DeviceForPort(std::int16_t number, const QString& appFolder)
{
    return ResolvePort(number, appFolder).device;
}
