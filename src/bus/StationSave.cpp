/*
 * Loads the settings, replaces the station address and writes them back; a failed load always
 * returns an error.
 */
#include "bus/StationSave.h"

std::optional<SettingsError> SaveStation(const QString& folder, int station)
{
    Loaded<ModSettings> mod = ReadModSet(folder);
    if (!mod.ok())
        return mod.error ? *mod.error : SettingsError{ModSetFile, {}};
    mod.value->StationAddress = static_cast<std::int16_t>(station);
    return SaveModSet(folder, *mod.value);
}
