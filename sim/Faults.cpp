/*
 * Turns one line of text into a change to a Faults value, and a whole control file into a fresh
 * one. ApplyFaultSwitch splits a line at its first blank into a name and an argument, and stores a
 * number only once ParseCount has accepted it. ReadControlFile feeds it the lines in turn and
 * collects its refusals. ParseOptions hands some command-line faults to the same function, so both
 * sources share limits and messages.
 */
#include "Faults.h"

#include "Registers.h"

#include <charconv>
#include <fstream>

namespace {

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text ends here, because substr would throw with npos as its start.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// value is left as it was unless the whole text is a count 0..max: a line
// refused must change no fault.
bool ParseCount(std::string_view text, int max, int& value)
{
    text = Trim(text);
    const auto* end = text.data() + text.size();
    int parsed = 0;
    const auto result = std::from_chars(text.data(), end, parsed);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || parsed < 0 || parsed > max)
        return false;
    value = parsed;
    return true;
}

// Appended piece by piece: GCC 12 at -O3 takes the inlined copy in
// "text" + std::string for an overlapping memcpy (-Wrestrict).
std::string Quoting(std::string_view before, std::string_view name, std::string_view after)
{
    std::string text;
    text.reserve(before.size() + name.size() + after.size());
    text.append(before).append(name).append(after);
    return text;
}

} // namespace

bool InInstrumentMap(int address)
{
    // With the constants at 16, 49 and 77 this accepts 0..15 and 49..76 and refuses the gap
    // 16..48.
    return (address >= 0 && address < Registers::MeasurementCount) ||
           (address >= Registers::ParameterFirst && address < Registers::Size);
}

bool ApplyFaultSwitch(std::string_view line, Faults& faults, std::string& error)
{
    line = Trim(line);
    if (line.empty())
        return true;
    const auto blank = line.find_first_of(" \t");
    const std::string_view name = line.substr(0, blank);
    const std::string_view argument =
        blank == std::string_view::npos ? std::string_view{} : line.substr(blank);
    const bool takesArgument = name == "late" || name == "short" || name == "silent-station" || name == "set";
    if (!takesArgument && !Trim(argument).empty()) {
        error = Quoting("'", name, "' takes no value");
        return false;
    }
    if (name == "silent") {
        faults.silent = true;
    } else if (name == "bad-crc") {
        faults.badCrc = true;
    } else if (name == "wrong-station") {
        faults.wrongStation = true;
    } else if (name == "alter-write") {
        faults.alterWrite = true;
    } else if (name == "drop-read-back") {
        faults.dropReadBack = true;
    } else if (name == "set") {
        const std::string_view pair = Trim(argument);
        const auto gap = pair.find_first_of(" \t");
        int address = 0;
        int value = 0;
        // Both numbers go to locals first, so a refused line adds nothing. "set 1 4800" stores the
        // pair (1, 4800), while "set 20 5" passes the bound 0..76 and then fails on the gap in the
        // map.
        if (gap == std::string_view::npos || !ParseCount(pair.substr(0, gap), Registers::Size - 1, address) ||
            !ParseCount(pair.substr(gap), 65535, value) || !InInstrumentMap(address)) {
            error = "set needs a register of the map and a value 0..65535";
            return false;
        }
        // A register named twice is kept twice; Slave::Serve applies the pairs in order, so the
        // later one wins.
        faults.sets.emplace_back(address, static_cast<std::uint16_t>(value));
    } else if (name == "late") {
        if (!ParseCount(argument, 600000, faults.lateMs)) {
            error = "late needs milliseconds 0..600000";
            return false;
        }
    } else if (name == "short") {
        if (!ParseCount(argument, 512, faults.shortBytes)) {
            error = "short needs a byte count 0..512";
            return false;
        }
    } else if (name == "silent-station") {
        int station = 0;
        // ParseCount lets 0 through, so the lower bound is tested here; 0 is the broadcast
        // address.
        if (!ParseCount(argument, 247, station) || station < 1) {
            error = "silent-station needs a station address 1..247";
            return false;
        }
        faults.silentStations.insert(station);
    } else {
        error = Quoting("unknown fault '", name, "'");
        return false;
    }
    return true;
}

Faults ReadControlFile(const std::string& path, const Faults& fallback, std::vector<std::string>& problems)
{
    std::ifstream file(path);
    if (!file)
        return fallback;
    // Starts from no faults, not from the fallback: once the file opens, the faults given on the
    // command line no longer count.
    Faults faults;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        std::string error;
        if (!ApplyFaultSwitch(line, faults, error))
            problems.push_back(path + ":" + std::to_string(number) + ": " + error);
    }
    return faults;
}
