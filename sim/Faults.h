#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

// The faults a real line shows, applied to every reply while set.
struct Faults {
    bool silent = false;       // never answers
    int lateMs = 0;            // answers this much later than the wire time
    int shortBytes = -1;       // sends only the first N bytes; -1: the whole reply
    bool badCrc = false;       // both check bytes inverted
    bool wrongStation = false; // answers as station + 1, with a good check value
    bool alterWrite = false;   // stores the first register of a write one higher than written
    bool dropReadBack = false; // never answers the read that follows a write
    std::set<int> silentStations; // these stations never answer; the others do
    // Registers held at a value before each reply, in the order given, so a
    // test moves a reading while the instrument runs ("set 1 4800").
    std::vector<std::pair<int, std::uint16_t>> sets;
};

// One switch as written on the command line without its dashes or in the
// control file: "silent", "late 300", "short 5", "bad-crc", "wrong-station",
// "alter-write", "drop-read-back", "silent-station 5" (one station a switch),
// "set 1 4800" (register, value).
// Whether a register lies in the instrument's map, as "set" takes it.
bool InInstrumentMap(int address);

// Blank text is no switch. Returns false with a reason for anything else.
bool ApplyFaultSwitch(std::string_view line, Faults& faults, std::string& error);

// The faults in the control file, one switch a line; an empty file means none.
// A missing or unreadable file leaves the fallback. Lines it cannot read are
// reported in problems and skipped.
Faults ReadControlFile(const std::string& path, const Faults& fallback, std::vector<std::string>& problems);
