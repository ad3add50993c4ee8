// The virtual instrument's fault switches, one a line as in its control file
// and on its command line: a line is taken whole or refused with a reason,
// and a refused line changes no fault; "set" holds one register of the map more.

#include "Check.h"

#include "Faults.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool Same(const Faults& a, const Faults& b)
{
    return a.silent == b.silent && a.lateMs == b.lateMs && a.shortBytes == b.shortBytes && a.badCrc == b.badCrc &&
           a.wrongStation == b.wrongStation && a.alterWrite == b.alterWrite && a.dropReadBack == b.dropReadBack &&
           a.silentStations == b.silentStations && a.sets == b.sets;
}

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Faults faults;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const Faults before = faults;
        std::string error;
        const bool taken = ApplyFaultSwitch(line, faults, error);
        VX_CHECK(taken == error.empty());
        if (!taken) {
            VX_CHECK(Same(before, faults));
            continue;
        }
        const std::string_view trimmed = Trim(line);
        const std::string_view name = trimmed.substr(0, trimmed.find_first_of(" \t"));
        if (trimmed.empty()) {
            VX_CHECK(Same(before, faults));
        } else if (name == "silent-station") {
            int station = 0;
            const std::string_view number = Trim(trimmed.substr(name.size()));
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), station);
            VX_CHECK(parsed.ec == std::errc() && parsed.ptr == number.data() + number.size());
            VX_CHECK(station >= 1 && station <= 247 && faults.silentStations.count(station) == 1);
        } else if (name == "set") {
            // One register of the map more, held at its value, after those before.
            VX_CHECK(faults.sets.size() == before.sets.size() + 1);
            VX_CHECK(std::equal(before.sets.begin(), before.sets.end(), faults.sets.begin()));
            VX_CHECK(InInstrumentMap(faults.sets.back().first));
        } else if (name == "late") {
            VX_CHECK(faults.lateMs >= 0 && faults.lateMs <= 600000);
        } else if (name == "short") {
            VX_CHECK(faults.shortBytes >= 0 && faults.shortBytes <= 512);
        } else {
            VX_CHECK(name == "silent" || name == "bad-crc" || name == "wrong-station" || name == "alter-write" ||
                     name == "drop-read-back");
        }
    }
    return 0;
}
