/*
 * Supplies the settings built into the console and saves them into a folder that lacks them. The
 * two files are handled one after the other, and a failed save of comm.set returns before
 * ModSet.set is looked at.
 */
#include "appfolder/DefaultFiles.h"

#include "texts/FolderTexts.h"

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
    // Checked separately, so a folder holding just one file gains the other.
    if (!SettingsFileExists(folder, ModSetFile)) {
        if (const std::optional<SettingsError> error = SaveModSet(folder, DefaultModSettings()))
            return FolderTexts::DefaultFileNotWritten(ModSetFile, error->problem);
    }
    return std::nullopt;
}
