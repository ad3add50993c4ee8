#include "settings/SettingsFiles.h"

#include "settings/RecordFormat.h"
#include "files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

QString PathOf(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

SettingsError ErrorOf(const QString& name, const QString& problem)
{
    return {name, problem};
}

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// As the reader's limit: a file it would refuse is not one to add to.
constexpr qint64 MaxRecordFileSize = 1024 * 1024;

// A hostile file of many bad lines gets one message of bounded length.
constexpr int MaxListedSkips = 5;

// Reads a pair of text fields from each line, passing over blank lines and
// the lines that hold no such record.
RecordList ReadTextRecords(const QString& folder, const QString& name)
{
    RecordList list;
    const FileBytes file = ReadFileBytes(PathOf(folder, name));
    if (file.problem) {
        list.error = ErrorOf(name, *file.problem);
        return list;
    }
    QStringList skips;
    for (const RecordLine& line : SplitRecordLines(file.bytes)) {
        const LineRecord record = ReadRecordLine(line, 2);
        if (record.blank)
            continue;
        if (record.problem) {
            if (++list.skipped <= MaxListedSkips)
                skips.append(SettingsTexts::SkippedRecord(line.number, *record.problem));
            continue;
        }
        list.records.append({record.fields[0], record.fields[1]});
        list.lines.append(line.number);
    }
    if (list.skipped > MaxListedSkips)
        skips.append(SettingsTexts::MoreSkipped(list.skipped - MaxListedSkips));
    if (!skips.isEmpty())
        list.error = ErrorOf(name, skips.join(u'\n'));
    return list;
}

// Replaces the file whole: a crash or full disk leaves the old text or the new one.
enum class InPlace { Never, WhenNoTemporaryFile };

// Replaces the file at path with bytes, whole, naming it by name when it fails.
std::optional<SettingsError> ReplaceFile(const QString& path, const QString& name, const QByteArray& bytes,
                                         std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                                         InPlace inPlace = InPlace::Never)
{
    WholeFileOptions options;
    options.permissions = permissions;
    options.inPlaceWhenFolderRefuses = inPlace == InPlace::WhenNoTemporaryFile;
    if (const std::optional<FileFault> fault = WriteWholeFile(path, bytes, std::move(options)))
        return ErrorOf(name, SettingsTexts::CannotWriteFile(fault->Reason(), QDir::toNativeSeparators(path)));
    return std::nullopt;
}

} // namespace

bool SettingsFileExists(const QString& folder, const QString& name)
{
    return QFileInfo(PathOf(folder, name)).isFile();
}

Loaded<CommSettings> ReadCommSet(const QString& folder)
{
    const FileText file = ReadFileText(PathOf(folder, CommSetFile));
    if (file.problem)
        return {std::nullopt, ErrorOf(CommSetFile, *file.problem)};
    RecordReader reader(file.text);
    reader.BeginRecord();
    const auto port = reader.ReadInt16();
    const auto baud = port ? reader.ReadInt32() : std::nullopt;
    if (!baud)
        return {std::nullopt, ErrorOf(CommSetFile, reader.Problem())};
    return {CommSettings{*port, *baud}, std::nullopt};
}

std::optional<SettingsError> SaveCommSet(const QString& folder, const CommSettings& settings)
{
    const EncodedRecord encoded = EncodeRecord({qint64(settings.PortNumber), qint64(settings.BaudRate)});
    return ReplaceFile(PathOf(folder, CommSetFile), CommSetFile, encoded.bytes, std::nullopt,
                       InPlace::WhenNoTemporaryFile);
}

Loaded<ModSettings> ReadModSet(const QString& folder)
{
    const FileText file = ReadFileText(PathOf(folder, ModSetFile));
    if (file.problem)
        return {std::nullopt, ErrorOf(ModSetFile, *file.problem)};
    RecordReader reader(file.text);
    reader.BeginRecord();
    ModSettings settings;
    std::int16_t* fields[] = {&settings.Leading, &settings.StationAddress, &settings.DataLength,
                              &settings.Trailing};
    for (std::int16_t* field : fields) {
        const auto number = reader.ReadInt16();
        if (!number)
            return {std::nullopt, ErrorOf(ModSetFile, reader.Problem())};
        *field = *number;
    }
    return {settings, std::nullopt};
}

std::optional<SettingsError> SaveModSet(const QString& folder, const ModSettings& settings)
{
    const EncodedRecord encoded = EncodeRecord({qint64(settings.Leading), qint64(settings.StationAddress),
                                                qint64(settings.DataLength), qint64(settings.Trailing)});
    return ReplaceFile(PathOf(folder, ModSetFile), ModSetFile, encoded.bytes);
}

RecordList ReadLoginSet(const QString& folder)
{
    return ReadTextRecords(folder, LoginSetFile);
}
RecordList ReadStartLoginSet(const QString& folder)
{
    return ReadTextRecords(folder, StartLoginSetFile);
}
RecordList ReadPortsSet(const QString& folder)
{
    return ReadTextRecords(folder, PortsSetFile);
}

std::optional<SettingsError> AppendLoginSet(const QString& folder, const TextRecord& record)
{
    return AppendRecordAtomically(PathOf(folder, LoginSetFile), record);
}

std::optional<SettingsError> AppendStartLoginSet(const QString& folder, const TextRecord& record)
{
    return AppendRecordAtomically(PathOf(folder, StartLoginSetFile), record);
}

std::optional<SettingsError> SavePortsSet(const QString& folder, const QList<TextRecord>& records)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const EncodedRecord encoded = EncodeRecord({records[i].first, records[i].second});
        if (encoded.problem)
            return ErrorOf(PortsSetFile, SettingsTexts::CannotWrite(SettingsTexts::RecordNotStorable(
                                             static_cast<int>(i + 1), *encoded.problem)));
        bytes += encoded.bytes;
    }
    return ReplaceFile(PathOf(folder, PortsSetFile), PortsSetFile, bytes);
}

std::optional<SettingsError> AppendRecordAtomically(const QString& path, const TextRecord& record)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const EncodedRecord encoded = EncodeRecord({record.first, record.second});
    if (encoded.problem)
        return ErrorOf(name, SettingsTexts::CannotWrite(*encoded.problem));
    QByteArray bytes;
    QFileDevice::Permissions permissions = OwnerOnly;
    if (info.isDir())
        return ErrorOf(name, SettingsTexts::CannotWriteFile(FileFault{FileStep::Resolve, EISDIR}.Reason(),
                                                            QDir::toNativeSeparators(path)));
    if (info.exists()) {
        if (!info.isFile())
            return ErrorOf(name, SettingsTexts::NotOrdinaryFile());
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly))
            return ErrorOf(name, SettingsTexts::CannotRead(old.errorString()));
        if (old.size() > MaxRecordFileSize)
            return ErrorOf(name, SettingsTexts::TooLarge(old.size()));
        bytes = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return ErrorOf(name, SettingsTexts::CannotRead(old.errorString()));
        permissions = old.permissions();
    }
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        bytes += "\r\n";
    bytes += encoded.bytes;
    return ReplaceFile(path, name, bytes, permissions);
}

std::optional<SettingsError> ForgetStartLoginPassword(const QString& folder, const QString& user,
                                                      const QString& password)
{
    const FileBytes file = ReadFileBytes(PathOf(folder, StartLoginSetFile));
    if (file.problem)
        return ErrorOf(StartLoginSetFile, *file.problem);
    const EncodedRecord emptied = EncodeRecord({user, QString()});
    if (emptied.problem)
        return ErrorOf(StartLoginSetFile, SettingsTexts::CannotWrite(*emptied.problem));
    const QByteArray emptiedLine = emptied.bytes.chopped(2);

    // Line by line, so that lines which are no such record, blank or not
    // readable, keep their place and their bytes.
    QByteArray bytes;
    for (const RecordLine& line : SplitRecordLines(file.bytes)) {
        const LineRecord record = ReadRecordLine(line, 2);
        const bool match = !record.problem && !record.blank && record.fields[0] == user &&
                           record.fields[1] == password;
        bytes += (match ? emptiedLine : line.bytes) + line.end;
    }
    return ReplaceFile(PathOf(folder, StartLoginSetFile), StartLoginSetFile, bytes, OwnerOnly);
}
