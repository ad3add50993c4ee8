#include "devices/PortMapRows.h"

#include "texts/DevicesTexts.h"

namespace {

QString MappedText(const QList<int>& numbers)
{
    QStringList names;
    for (const int number : numbers)
        names << QStringLiteral("COM%1").arg(number);
    return names.join(QStringLiteral("、"));
}

PortMapRow RowOf(const SerialDevice& device, const PortMap& map)
{
    PortMapRow row;
    row.path = device.path;
    row.mapped = map.NumbersFor(device.path);
    const QString mayOpen = device.loops     ? DevicesTexts::Loops()
                            : !device.exists ? DevicesTexts::Absent()
                            : device.mayOpen ? DevicesTexts::Yes()
                                             : DevicesTexts::No();
    row.cells = {device.path == device.device ? device.path
                                              : QStringLiteral("%1 → %2").arg(device.path, device.device),
                 device.description,
                 device.manufacturer,
                 device.serialNumber,
                 device.vidPid,
                 mayOpen,
                 MappedText(row.mapped)};
    return row;
}

} // namespace

QList<PortMapRow> BuildPortMapRows(const QList<SerialDevice>& devices, const PortMap& map,
                                   const PathProber& probe)
{
    QList<PortMapRow> rows;
    QList<int> shown;
    for (const SerialDevice& device : devices) {
        rows.append(RowOf(device, map));
        shown += rows.back().mapped;
    }
    for (int number = FirstComNumber; number <= LastComNumber; ++number) {
        const QString path = map.DeviceFor(number);
        if (path.isEmpty() || shown.contains(number))
            continue;
        SerialDevice device;
        device.path = path;
        device.device = path;
        const PathFacts facts = probe(path);
        device.exists = facts.exists;
        device.loops = LinkLoops(facts);
        device.mayOpen = facts.exists && facts.accessError == 0;
        rows.append(RowOf(device, map));
        shown += rows.back().mapped;
    }
    return rows;
}
