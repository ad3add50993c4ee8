/*
 * Holds the pairing of COM names and devices as an ordered list of text records and answers each
 * question by scanning it. The first record for a name decides, in lookups as in assignments.
 * Changes stay in memory; writing them back is left to the caller.
 */
#include "devices/PortMap.h"

#include "settings/RecordFormat.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Two names for one device file: the same text, or links that lead to the
// same existing file.
bool SameDevice(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    // canonicalFilePath is empty for a path that does not exist; without the check below, two
    // different missing paths would count as one device.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

std::optional<int> ComNumberOf(const QString& name)
{
    const QString trimmed = name.trimmed();
    // Comparing with each full name accepts one spelling per number: " com7 " gives 7, while
    // "COM07" and "COM26" give none.
    for (int number = FirstComNumber; number <= LastComNumber; ++number) {
        if (trimmed.compare(QStringLiteral("COM%1").arg(number), Qt::CaseInsensitive) == 0)
            return number;
    }
    return std::nullopt;
}

PortMap PortMap::Load(const QString& folder, std::optional<SettingsError>* error)
{
    if (error)
        error->reset();
    if (!SettingsFileExists(folder, PortsSetFile)) {
        // Something that is no file under that name is not an empty map.
        if (QFileInfo::exists(QDir(folder).filePath(PortsSetFile)) && error)
            *error = SettingsError{PortsSetFile, SettingsTexts::NotAFile()};
        return {};
    }
    RecordList list = ReadPortsSet(folder);
    // The records are used even when an error comes with them.
    if (error)
        *error = list.error;
    return PortMap(std::move(list.records));
}

QString PortMap::DeviceFor(int number) const
{
    for (const TextRecord& record : records_) {
        // A name outside the list yields none, which never equals a number, so such records are
        // passed over.
        if (ComNumberOf(record.first) == number)
            return record.second;
    }
    return {};
}

QList<int> PortMap::NumbersFor(const QString& device) const
{
    QList<int> numbers;
    for (int number = FirstComNumber; number <= LastComNumber; ++number) {
        // Going through DeviceFor leaves out later duplicate records, which are not in force.
        const QString mapped = DeviceFor(number);
        if (!mapped.isEmpty() && SameDevice(mapped, device))
            numbers << number;
    }
    return numbers;
}

bool PortMap::Assign(int number, const QString& device)
{
    // All checks come before the first change, so a refused assignment leaves the map as it was.
    if (number < FirstComNumber || number > LastComNumber || device.isEmpty() ||
        EncodeRecord({QStringLiteral("COM%1").arg(number), device}).problem)
        return false;
    for (const int other : NumbersFor(device)) {
        if (other != number)
            Remove(other);
    }
    const QString name = QStringLiteral("COM%1").arg(number);
    bool placed = false;
    // Rebuilding keeps the order: with COM3=a, COM5=b, COM3=c, assigning d to 3 gives COM3=d,
    // COM5=b.
    QList<TextRecord> kept;
    for (const TextRecord& record : records_) {
        if (ComNumberOf(record.first) != number) {
            kept.append(record);
        } else if (!placed) {
            // The first record is the one in force; later ones for the name were never used.
            kept.append({name, device});
            placed = true;
        }
    }
    if (!placed)
        kept.append({name, device});
    records_ = std::move(kept);
    return true;
}

void PortMap::Remove(int number)
{
    // Every record for the number goes; if only the first went, a later duplicate would come into
    // force.
    records_.removeIf([number](const TextRecord& record) { return ComNumberOf(record.first) == number; });
}
