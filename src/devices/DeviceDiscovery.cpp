/*
 * Merges several sources into one list of serial devices: the ports the system reports, the nodes
 * in the device folder and the by-id links. DiscoverDevices keys what it finds by the file that
 * Canonical resolves, so a device met under several names becomes one entry. The probe passed in
 * then settles whether each entry exists and may be opened. StableName and AdapterIdentity work
 * apart from that list, each on a single path.
 */
#include "devices/DeviceDiscovery.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSerialPortInfo>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A device file's own name: the target of every link, or the path itself
// when it does not exist (so a vanished device keeps its entry).
QString Canonical(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// A ttyS node exists for every possible UART; only one with a port type
// behind it answers. One that cannot be opened counts when the system
// reports it, which it does apart from this.
bool UartAnswers(const QString& path)
{
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal of the process.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info {};
    const bool answers = ::ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return answers;
}

QStringList FolderEntries(const QString& folder, const QStringList& patterns)
{
    QStringList paths;
    const QDir dir(folder);
    // Device nodes are not regular files, so they are listed only because of QDir::System. An
    // empty pattern list lets every name through.
    for (const QString& name : dir.entryList(patterns, QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        paths << dir.filePath(name);
    return paths;
}

} // namespace

QList<ReportedPort> SystemReportedPorts()
{
    QList<ReportedPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        ports.append({info.systemLocation(), info.description(), info.manufacturer(), info.serialNumber(),
                      info.hasVendorIdentifier() && info.hasProductIdentifier(), info.vendorIdentifier(),
                      info.productIdentifier()});
    }
    return ports;
}

QString StableName(const QString& path, const QString& byIdFolder)
{
    if (path.isEmpty())
        return path;
    const QString target = Canonical(path);
    for (const QString& link : FolderEntries(byIdFolder, {})) {
        // Both sides are resolved, so a path that is itself a link still finds its match.
        if (QFileInfo(link).isSymLink() && Canonical(link) == target)
            return link;
    }
    return path;
}

QString AdapterIdentity(const QString& path, const QList<ReportedPort>& reported)
{
    if (path.isEmpty())
        return path;
    const QString target = Canonical(path);
    for (const ReportedPort& port : reported) {
        const QString serial = port.serialNumber.trimmed();
        if (port.systemLocation.isEmpty() || serial.isEmpty() || Canonical(port.systemLocation) != target)
            continue;
        // By-id names often hold the serial number already, and it is not to be shown twice.
        if (QFileInfo(path).fileName().contains(serial))
            return path;
        return QStringLiteral("%1 (%2)").arg(path, serial);
    }
    return path;
}

QList<SerialDevice> DiscoverDevices(const DiscoveryFolders& folders, const QList<ReportedPort>& reported,
                                    const PathProber& probe)
{
    QMap<QString, SerialDevice> byDevice; // keyed by the device file
    const auto add = [&](const QString& path) -> SerialDevice& {
        const QString device = Canonical(path);
        SerialDevice& entry = byDevice[device];
        // An empty device marks an entry that operator[] has just made; one found earlier keeps
        // its path and its description.
        if (entry.device.isEmpty()) {
            entry.device = device;
            entry.path = device;
        }
        return entry;
    };

    for (const ReportedPort& port : reported) {
        if (port.systemLocation.isEmpty())
            continue;
        SerialDevice& entry = add(port.systemLocation);
        entry.description = port.description;
        entry.manufacturer = port.manufacturer;
        entry.serialNumber = port.serialNumber;
        // Padded to four hex digits, so a vendor id of 0x403 shows as 0403.
        if (port.hasIds)
            entry.vidPid = QStringLiteral("%1:%2")
                               .arg(port.vendorId, 4, 16, QLatin1Char('0'))
                               .arg(port.productId, 4, 16, QLatin1Char('0'));
    }
    for (const QString& path : FolderEntries(folders.devices, {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}))
        add(path);
    for (const QString& path : FolderEntries(folders.devices, {QStringLiteral("ttyS*")})) {
        if (UartAnswers(path))
            add(path);
    }
    // A by-id link names its device for good; a replugged adapter gets a
    // new ttyUSB number but keeps this name.
    QStringList links = FolderEntries(folders.byId, {});
    // Where several links name one device, the first in this order is taken, so sorting keeps the
    // choice the same from run to run.
    links.sort();
    for (const QString& link : links) {
        // A link whose target is gone would resolve to itself and add an entry with no device
        // behind it.
        if (!QFileInfo(link).isSymLink() || !QFileInfo::exists(link))
            continue;
        SerialDevice& entry = add(link);
        // The two are equal only until a link has taken the path's place, so later links change
        // nothing.
        if (entry.path == entry.device)
            entry.path = link;
    }

    QList<SerialDevice> devices;
    for (SerialDevice& entry : byDevice) {
        // Runs after the sources are merged, so a device with several names is probed once.
        const PathFacts facts = probe(entry.device);
        entry.exists = facts.exists;
        entry.loops = LinkLoops(facts);
        entry.mayOpen = facts.exists && facts.accessError == 0;
        devices.append(entry);
    }
    // The map is in order of device file, but a link may have replaced the path, so the list is
    // sorted again by path.
    std::sort(devices.begin(), devices.end(),
              [](const SerialDevice& a, const SerialDevice& b) { return a.path < b.path; });
    return devices;
}
