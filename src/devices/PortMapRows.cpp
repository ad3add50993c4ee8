/*
 * Builds the table rows of the port map in two passes: one row for each device handed in, then
 * rows for mappings those did not cover. A list of COM numbers already shown links the passes, and
 * each new row adds the numbers that lead to it. Network addresses are described from their text
 * alone, while other mapped paths are looked at through the given probe.
 */
#include "devices/PortMapRows.h"

#include "texts/DevicesTexts.h"
#include "transport/LineAddress.h"

#include <QCoreApplication>

namespace {

QString MappedText(const QList<int>& numbers)
{
    QStringList names;
    for (const int number : numbers)
        names << QStringLiteral("COM%1").arg(number);
    return names.join(QCoreApplication::translate("DevicesTexts", "、"));
}

PortMapRow RowOf(const SerialDevice& device, const PortMap& map)
{
    PortMapRow row;
    row.path = device.path;
    row.mapped = map.NumbersFor(device.path);
    // A looping path also counts as not existing, so loops must be tested first or it would read
    // as absent.
    const QString mayOpen = device.loops     ? DevicesTexts::Loops()
                            : !device.exists ? DevicesTexts::Absent()
                            : device.mayOpen ? DevicesTexts::Yes()
                                             : DevicesTexts::No();
    // The order of the cells is the column order given in the header. Both names go into one arg
    // call, so a "%2" inside a path is not taken for a placeholder.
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

QString KindOf(const QString& address)
{
    const ParsedLineAddress parsed = ParseLineAddress(address);
    // An address that cannot be parsed still gets its row, with the parser's message in the
    // description column.
    if (!parsed.address)
        return parsed.error;
    switch (parsed.address->kind) {
    case LineAddress::Kind::RawTcp:
        return DevicesTexts::SerialServerRaw();
    case LineAddress::Kind::Rfc2217:
        return DevicesTexts::SerialServerTelnet();
    case LineAddress::Kind::ModbusTcp:
        return DevicesTexts::ModbusTcpGateway();
    case LineAddress::Kind::Serial:
        break;
    }
    return {};
}

// A line on the network: what stands there, not a device of this machine.
PortMapRow NetworkRowOf(const QString& address, const PortMap& map)
{
    PortMapRow row;
    row.path = address;
    row.mapped = map.NumbersFor(address);
    row.cells = {address, KindOf(address), {}, {}, {}, DevicesTexts::OnTheNetwork(), MappedText(row.mapped)};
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
        // A number an earlier row lists is skipped: if COM4 and COM9 hold the same address, the
        // row made at 4 shows both and 9 adds none.
        if (path.isEmpty() || shown.contains(number))
            continue;
        // Tested before the probe, because an address is not a path that stat could look at.
        if (LooksLikeNetworkAddress(path)) {
            rows.append(NetworkRowOf(path, map));
            shown += rows.back().mapped;
            continue;
        }
        SerialDevice device;
        device.path = path;
        // With both fields equal, the first cell shows the path once, without an arrow.
        device.device = path;
        const PathFacts facts = probe(path);
        device.exists = facts.exists;
        device.loops = LinkLoops(facts);
        // accessError stays 0 for a path that was not found, so existence has to be checked as
        // well.
        device.mayOpen = facts.exists && facts.accessError == 0;
        rows.append(RowOf(device, map));
        shown += rows.back().mapped;
    }
    return rows;
}
