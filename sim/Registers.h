#pragma once

#include <modbus.h>

#include <array>
#include <cstdint>
#include <vector>

// The instrument's registers. Functions 3 and 4 read the same table; libmodbus
// serves it through one mapping whose holding and input tables are the same array.
class Registers {
public:
    static constexpr int MeasurementCount = 16;
    static constexpr int ParameterFirst = 49;
    static constexpr int ParameterCount = 28;
    static constexpr int Size = ParameterFirst + ParameterCount;

    // What answers at a station: this instrument, or another Modbus device
    // whose sixteen registers from 0 read but whose map has no parameters.
    enum class Model { Instrument, OtherDevice };

    // position: the station's place on the line (0: the first), which sets
    // its readings apart from the other stations'; measure applies as given.
    Registers(const std::vector<std::uint16_t>& measure, bool drift, int position = 0,
              Model model = Model::Instrument);

    // Whether every register of the range lies in the map.
    bool Readable(int address, int count) const;
    bool Writable(int address, int count) const;

    // Moves the four channel readings to their values at this many seconds after start.
    void Drift(double seconds);

    modbus_mapping_t* Mapping() { return &mapping_; }
    std::uint16_t At(int address) const { return table_[static_cast<std::size_t>(address)]; }
    void Set(int address, std::uint16_t value) { table_[static_cast<std::size_t>(address)] = value; }

private:
    std::array<std::uint16_t, Size> table_{};
    std::array<std::uint16_t, 4> base_{};
    bool drift_;
    double phase_;
    Model model_;
    modbus_mapping_t mapping_{};
};
