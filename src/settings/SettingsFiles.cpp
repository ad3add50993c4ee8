#include "settings/SettingsFiles.h"

#include "settings/RecordFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString PathOf(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

SettingsError ErrorOf(const QString& name, const QString& problem)
{
    return {name, problem};
}

// Reads pairs of text fields until the end of the file. A fault stops the
// reading; the complete records before it are kept.
RecordList ReadTextRecords(const QString& folder, const QString& name)
{
    RecordList list;
    const FileText file = ReadFileText(PathOf(folder, name));
    if (file.problem) {
        list.error = ErrorOf(name, *file.problem);
        return list;
    }
    RecordReader reader(file.text);
    while (!reader.AtEnd()) {
        reader.BeginRecord();
        const std::optional<QString> first = reader.ReadText();
        const std::optional<QString> second = first ? reader.ReadText() : std::nullopt;
        if (!second) {
            list.error = ErrorOf(
                name, QStringLiteral("record %1: %2").arg(list.records.size() + 1).arg(reader.Problem()));
            break;
        }
        list.records.append({*first, *second});
    }
    return list;
}

std::optional<SettingsError> AppendTextRecord(const QString& folder, const QString& name,
                                              const TextRecord& record)
{
    const EncodedRecord encoded = EncodeRecord({record.first, record.second});
    if (encoded.problem)
        return ErrorOf(name, QStringLiteral("cannot be written: %1").arg(*encoded.problem));
    const QString path = PathOf(folder, name);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return ErrorOf(name, QStringLiteral("cannot be written: it is not an ordinary file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return ErrorOf(name, QStringLiteral("cannot be written: %1").arg(file.errorString()));
    // A hand-edited last line without its line end would otherwise run into the new record.
    QByteArray bytes = encoded.bytes;
    if (file.size() > 0) {
        char last = 0;
        if (!file.seek(file.size() - 1) || !file.getChar(&last))
            return ErrorOf(name, QStringLiteral("cannot be read: %1").arg(file.errorString()));
        if (last != '\n' && last != '\r')
            bytes.prepend("\r\n");
    }
    if (file.write(bytes) != bytes.size())
        return ErrorOf(name, QStringLiteral("cannot be written: %1").arg(file.errorString()));
    file.close();
    if (file.error() != QFileDevice::NoError)
        return ErrorOf(name, QStringLiteral("cannot be written: %1").arg(file.errorString()));
    return std::nullopt;
}

// Replaces the file whole: a crash or full disk leaves the old text or the new one.
std::optional<SettingsError> ReplaceFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QSaveFile file(PathOf(folder, name));
    // Unbuffered: with Qt's write buffer a write refused at commit (full disk,
    // file size limit) still let commit() report success over an empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ErrorOf(name, QStringLiteral("cannot be written: %1").arg(file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return ErrorOf(name, QStringLiteral("cannot be written: %1").arg(reason));
    }
    if (!file.commit())
        return ErrorOf(name, QStringLiteral("cannot be written: %1").arg(file.errorString()));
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
    return ReplaceFile(folder, CommSetFile, encoded.bytes);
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
    return AppendTextRecord(folder, LoginSetFile, record);
}

std::optional<SettingsError> AppendStartLoginSet(const QString& folder, const TextRecord& record)
{
    return AppendTextRecord(folder, StartLoginSetFile, record);
}

std::optional<SettingsError> SavePortsSet(const QString& folder, const QList<TextRecord>& records)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const EncodedRecord encoded = EncodeRecord({records[i].first, records[i].second});
        if (encoded.problem)
            return ErrorOf(PortsSetFile,
                           QStringLiteral("cannot be written: record %1: %2").arg(i + 1).arg(*encoded.problem));
        bytes += encoded.bytes;
    }
    return ReplaceFile(folder, PortsSetFile, bytes);
}
