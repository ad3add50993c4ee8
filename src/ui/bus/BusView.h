#pragma once

#include "bus/BusFigures.h"
#include "bus/StationPoll.h"
#include "settings/SettingsFiles.h"

#include <cstdint>
#include <optional>

// What the windows of several stations read of the stations and their figures.
class BusView {
public:
    virtual ~BusView() = default;
    virtual const StationPoll& Poll() const = 0;
    virtual const BusFigures& Figures() const = 0;
    virtual const std::optional<SettingsError>& StationsError() const = 0;
    // The station of the main window's last cyclic poll; none before it.
    virtual std::optional<std::uint8_t> MainStation() const = 0;
};
