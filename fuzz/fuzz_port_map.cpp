// ports.set as the port map reads, edits and saves it. The input is a count
// of edits, two bytes each (kind and port number), then the file's bytes.

#include "Check.h"

#include "devices/PortMap.h"
#include "transport/PortNames.h"
#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// mkdtemp fills in the six X's in place, so the pattern must be a writable array, and the same
// array then holds the folder's path. An unset or empty TMPDIR falls back to /tmp.
QString MakeFolder(const char* name)
{
    const QByteArray base = qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
    QByteArray pattern = base + "/vx-fuzz-" + name + "-XXXXXX";
    VX_CHECK(mkdtemp(pattern.data()) != nullptr);
    return QString::fromLocal8Bit(pattern);
}

// Separate folders keep a save from overwriting the file the map was loaded from. The one static
// instance serves every input, and its destructor removes both trees.
struct Folders {
    QString input = MakeFolder("ports-in");
    QString save = MakeFolder("ports-out");
    ~Folders()
    {
        QDir(input).removeRecursively();
        QDir(save).removeRecursively();
    }
};

bool Storable(const QString& text)
{
    return !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n');
}

// Keeps file order and duplicates, so comparing two of these lists also catches a reordered or
// dropped record.
QList<TextRecord> Unlisted(const PortMap& map)
{
    QList<TextRecord> records;
    for (const TextRecord& record : map.Records()) {
        if (!ComNumberOf(record.first))
            records.append(record);
    }
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Folders folders;
    // The count is at most 8 and is cut to the pairs present: with 6 bytes and a first byte of 7,
    // min(7, 5 / 2) gives 2 edits, and the file's bytes start at 5.
    const std::size_t edits = size > 0 ? std::min<std::size_t>(data[0] % 9, (size - 1) / 2) : 0;
    const std::size_t fileStart = size > 0 ? 1 + 2 * edits : 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + fileStart), qsizetype(size - fileStart));
    {
        // The block closes the file, which flushes Qt's buffer, before anything reads it back.
        QFile file(QDir(folders.input).filePath(PortsSetFile));
        VX_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        VX_CHECK(file.write(bytes) == bytes.size());
    }

    std::optional<SettingsError> error;
    PortMap map = PortMap::Load(folders.input, &error);
    const RecordList list = ReadPortsSet(folders.input);
    // Records must agree even when the read reports an error.
    VX_CHECK(map.Records() == list.records);
    VX_CHECK(error.has_value() == list.error.has_value());

    // The map and the opening of a port agree on the device behind every name.
    for (int number = FirstComNumber; number <= LastComNumber; ++number) {
        const QString mapped = map.DeviceFor(number);
        if (!mapped.isEmpty())
            VX_CHECK(ResolvePort(std::int16_t(number), folders.input).device == mapped);
    }

    const QList<TextRecord> unlisted = Unlisted(map);
    for (std::size_t i = 0; i < edits; ++i) {
        const std::uint8_t kind = data[1 + 2 * i];
        const int number = data[2 + 2 * i] % 30;
        // The low bit chooses removal; the bits above it choose the device. Kind 6 with 4 records
        // assigns the device of record 6 >> 1 = 3, so edits often move a device already listed.
        if (kind & 1) {
            map.Remove(number);
            VX_CHECK(map.DeviceFor(number).isEmpty());
            continue;
        }
        const QString device = map.Records().isEmpty()
                                   ? QStringLiteral("/dev/fuzz%1").arg(kind)
                                   : map.Records()[(kind >> 1) % map.Records().size()].second;
        // A valid edit must be accepted; any other may be refused, but then must leave the map as
        // it was.
        const bool valid = number >= FirstComNumber && number <= LastComNumber && !device.isEmpty() &&
                           Storable(device);
        const PortMap before = map;
        const bool accepted = map.Assign(number, device);
        if (valid)
            VX_CHECK(accepted);
        if (!accepted) {
            VX_CHECK(map == before);
            continue;
        }
        VX_CHECK(map.DeviceFor(number) == device);
        // Assigning takes the device away from any other number that had it.
        VX_CHECK(map.NumbersFor(device) == QList<int>{number});
    }
    // Records naming no port of the list pass every edit untouched.
    VX_CHECK(Unlisted(map) == unlisted);

    bool storable = true;
    for (const TextRecord& record : map.Records())
        storable = storable && Storable(record.first) && Storable(record.second);
    // Saving fails exactly when some record has a quote or line break, and only a successful save
    // is read back.
    const std::optional<SettingsError> saved = SavePortsSet(folders.save, map.Records());
    VX_CHECK(saved.has_value() == !storable);
    if (!saved) {
        std::optional<SettingsError> again;
        VX_CHECK(PortMap::Load(folders.save, &again) == map);
        VX_CHECK(!again);
    }
    return 0;
}
