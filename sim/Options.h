#pragma once

#include "Faults.h"

#include <cstdint>
#include <string>
#include <vector>

struct SimOptions {
    std::vector<int> stations = {2};     // this instrument at each, in line order
    std::vector<int> otherDevices;       // another Modbus device at each
    int baud = 9600;
    bool wireDelay = true;
    std::string link;                   // empty: no link
    std::string log;                    // empty: no event log
    std::string control;                // empty: faults only from the command line
    std::vector<std::uint16_t> measure; // initial values of registers 0.., at most 16
    bool drift = true;
    Faults faults;
    bool help = false;
};

// Parses the command line. Returns false with a one-line reason on bad input.
bool ParseOptions(int argc, char** argv, SimOptions& options, std::string& error);

const char* HelpText();
