/*
 * Turns the bytes of the station file into a list of stations and one message about the lines it
 * had to skip. Each line is read as a record, its address checked, and repeats dropped; a failure
 * at any step skips that line and goes on to the next. The stations and the error can therefore
 * both be filled.
 */
#include "bus/StationList.h"

#include "settings/RecordFormat.h"
#include "texts/BusTexts.h"
#include "texts/SettingsTexts.h"

#include <QDir>
#include <QFileInfo>

#include <set>

namespace {

// A file of many bad lines still gets one message of bounded length.
constexpr int MaxListedSkips = 5;

// The address field: plain decimal digits, blanks around them allowed.
std::optional<std::uint8_t> AddressOf(const QString& field, QString& problem)
{
    const QString digits = field.trimmed();
    // Six digits at most keep the conversion below from overflowing. Leading zeros pass, so 007 is
    // station 7, while a sign makes the field no number.
    const bool allDigits = !digits.isEmpty() && digits.size() <= 6
                           && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!allDigits) {
        problem = BusTexts::AddressNotNumber(field);
        return std::nullopt;
    }
    const int address = digits.toInt();
    if (address < FirstStationAddress || address > LastStationAddress) {
        problem = BusTexts::AddressOutOfRange(address, FirstStationAddress, LastStationAddress);
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(address);
}

} // namespace

StationList ParseStationList(const QByteArray& bytes)
{
    StationList list;
    QStringList skips;
    int skipped = 0;
    std::set<std::uint8_t> seen;
    const auto skip = [&](int line, const QString& problem) {
        // Counts each skip but words only the first few; the rest are summed up at the end.
        if (++skipped <= MaxListedSkips)
            skips.append(SettingsTexts::SkippedRecord(line, problem));
    };
    for (const RecordLine& line : SplitRecordLines(bytes)) {
        const LineRecord record = ReadRecordLine(line, 2);
        if (record.blank)
            continue;
        if (record.problem) {
            skip(line.number, *record.problem);
            continue;
        }
        QString problem;
        const std::optional<std::uint8_t> address = AddressOf(record.fields[0], problem);
        if (!address) {
            skip(line.number, problem);
            continue;
        }
        // Only a valid address is entered here, so a line skipped before this point does not block
        // a later one for the same station.
        if (!seen.insert(*address).second) {
            skip(line.number, BusTexts::StationListedTwice(*address));
            continue;
        }
        list.stations.append({*address, record.fields[1], line.number});
    }
    // With 8 lines skipped, 5 are listed and the last message tells of 3 more.
    if (skipped > MaxListedSkips)
        skips.append(SettingsTexts::MoreSkipped(skipped - MaxListedSkips));
    if (!skips.isEmpty())
        list.error = SettingsError{StationsSetFile, skips.join(u'\n')};
    return list;
}

StationList ReadStationList(const QString& folder)
{
    const QString path = QDir(folder).filePath(StationsSetFile);
    if (!QFileInfo::exists(path))
        return {};
    const FileBytes file = ReadFileBytes(path);
    // A file that is there but cannot be read gives an error, unlike a missing one.
    if (file.problem) {
        StationList list;
        list.error = SettingsError{StationsSetFile, *file.problem};
        return list;
    }
    return ParseStationList(file.bytes);
}
