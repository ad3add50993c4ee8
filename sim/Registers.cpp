#include "Registers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::array<std::uint16_t, Registers::MeasurementCount> measurementDefaults = {
    1234,  2345,  3456,  4567,  // readings, hundredths of a volt
    10000, 10000, 10000, 10000, // full scale
    0,     0,     0,     0,     // channel status
    0,                          // instrument status
    210,                        // firmware version
    2530,                       // board temperature, hundredths of a degree
    2400,                       // supply, hundredths of a volt
};

// Per channel: coefficient 10000 (factor 1), calibration, voltage minimum and
// maximum, display minimum and maximum, unit code 4 ("V").
constexpr std::array<std::uint16_t, 7> parameterDefaults = {10000, 0, 0, 5000, 0, 1000, 4};

// Slow drift: a few tenths of a volt over periods of a minute or so, each
// channel on its own period so that they do not move in step.
constexpr double driftAmplitude = 25.0;
constexpr std::array<double, 4> driftPeriod = {47.0, 61.0, 73.0, 89.0};

// Stations further along the line read a little higher and drift out of
// phase with the first, so that a test tells their replies apart.
constexpr int positionStep = 10;
constexpr int positionCycle = 50;
constexpr double positionPhase = 0.137;

// Another device's registers: a counter-like table that no channel block
// resembles.
constexpr std::uint16_t otherDeviceFirst = 0x1000;

} // namespace

Registers::Registers(const std::vector<std::uint16_t>& measure, bool drift, int position, Model model)
    : drift_(drift && model == Model::Instrument), phase_(positionPhase * position), model_(model)
{
    std::copy(measurementDefaults.begin(), measurementDefaults.end(), table_.begin());
    if (model == Model::OtherDevice) {
        for (int address = 0; address < MeasurementCount; ++address)
            table_[static_cast<std::size_t>(address)] = static_cast<std::uint16_t>(otherDeviceFirst + address);
    } else {
        for (std::size_t channel = 0; channel < 4; ++channel)
            table_[channel] = static_cast<std::uint16_t>(table_[channel] + positionStep * (position % positionCycle));
        std::copy(measure.begin(),
                  measure.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(measure.size(), MeasurementCount)),
                  table_.begin());
    }
    std::copy(table_.begin(), table_.begin() + 4, base_.begin());
    for (int channel = 0; channel < 4; ++channel)
        std::copy(parameterDefaults.begin(), parameterDefaults.end(),
                  table_.begin() + ParameterFirst + 7 * channel);

    mapping_.nb_registers = Size;
    mapping_.tab_registers = table_.data();
    mapping_.nb_input_registers = Size;
    mapping_.tab_input_registers = table_.data();
}

bool Registers::Readable(int address, int count) const
{
    const int end = address + count;
    const bool parameters = model_ == Model::Instrument && address >= ParameterFirst && end <= Size;
    return count > 0 && address >= 0 && (end <= MeasurementCount || parameters);
}

bool Registers::Writable(int address, int count) const
{
    return model_ == Model::Instrument && count > 0 && address >= ParameterFirst && address + count <= Size;
}

void Registers::Drift(double seconds)
{
    if (!drift_)
        return;
    for (std::size_t channel = 0; channel < 4; ++channel) {
        const double phase =
            2.0 * std::numbers::pi * (seconds / driftPeriod[channel] + static_cast<double>(channel) / 4.0 + phase_);
        const double value = base_[channel] + driftAmplitude * std::sin(phase);
        table_[channel] = static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
    }
}
