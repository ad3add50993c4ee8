#pragma once

#include "bus/StationExchange.h"

#include <cstdint>
#include <map>
#include <set>

class ExchangeRecords;
class SerialComponent;
struct ExchangeRecord;

// The first time a station answers a poll, its channels' parameters are read
// once on the line, between the polls, one channel's seven registers a read as
// the parameter page reads them: a Sparkplug B DBIRTH names each channel's
// unit from them. A station whose reads fail is tried again after later polls,
// a few times at most, so that an instrument that refuses them costs the line little.
class FirstParameterRead {
public:
    static constexpr int MaxTries = 3;

    FirstParameterRead(SerialComponent& port, ExchangeRecords& records, AwaitEvents await);

    // A measurement poll that a station answered makes its read due.
    void Take(const ExchangeRecord& record);
    // After the cyclic poll, inside its gate: the reads that are due. False once quitting cut them short.
    bool Run();

private:
    SerialComponent& port_;
    ExchangeRecords& records_;
    AwaitEvents await_;
    std::set<std::uint8_t> due_;
    std::map<std::uint8_t, int> tries_; // stations read or tried, and how often
};
