#include "appfolder/DefaultFiles.h"

#include "settings/RecordFormat.h"
#include "texts/FolderTexts.h"

#include <QDir>
#include <QSaveFile>

namespace {

// ModSet.set is otherwise never written, so it has no writer among the settings files.
std::optional<QString> WriteModSet(const QString& folder, const ModSettings& settings)
{
    const EncodedRecord encoded = EncodeRecord({qint64(settings.Leading), qint64(settings.StationAddress),
                                                qint64(settings.DataLength), qint64(settings.Trailing)});
    QSaveFile file(QDir(folder).filePath(ModSetFile));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(encoded.bytes) != encoded.bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace

// VX_DEFAULT_*: set once in the build, which also writes them beside the executable.
CommSettings DefaultCommSettings()
{
    return {VX_DEFAULT_PORT, VX_DEFAULT_BAUD};
}

ModSettings DefaultModSettings()
{
    return {VX_DEFAULT_MODSET_LEADING, VX_DEFAULT_STATION, VX_DEFAULT_DATA_LENGTH,
            VX_DEFAULT_MODSET_TRAILING};
}

std::optional<QString> WriteMissingDefaults(const QString& folder)
{
    if (!SettingsFileExists(folder, CommSetFile)) {
        if (const std::optional<SettingsError> error = SaveCommSet(folder, DefaultCommSettings()))
            return FolderTexts::DefaultFileNotWritten(CommSetFile, error->problem);
    }
    if (!SettingsFileExists(folder, ModSetFile)) {
        if (const std::optional<QString> reason = WriteModSet(folder, DefaultModSettings()))
            return FolderTexts::DefaultFileNotWritten(ModSetFile, *reason);
    }
    return std::nullopt;
}
