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

    Registers(const std::vector<std::uint16_t>& measure, bool drift);

    // Whether every register of the range lies in the map.
    static bool Readable(int address, int count);
    static bool Writable(int address, int count);

    // Moves the four channel readings to their values at this many seconds after start.
    void Drift(double seconds);

    modbus_mapping_t* Mapping() { return &mapping_; }
    std::uint16_t At(int address) const { return table_[static_cast<std::size_t>(address)]; }
    void Set(int address, std::uint16_t value) { table_[static_cast<std::size_t>(address)] = value; }

private:
    std::array<std::uint16_t, Size> table_{};
    std::array<std::uint16_t, 4> base_{};
    bool drift_;
    modbus_mapping_t mapping_{};
};
