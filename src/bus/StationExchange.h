#pragma once

#include "exchange/ExchangeRecord.h"
#include "exchange/TickDelay.h"
#include "transport/SerialComponent.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>

class ExchangeRecords;

// A reply came from the station asked, good or not: it is there.
bool StationAnswered(const Verdict& verdict);

struct StationTiming {
    std::int64_t replyWaitMicros = 0; // from the request written to the whole reply at the latest
    std::int64_t gapMicros = 0;       // the line's frame gap
};

// How a station's exchange ended.
struct StationOutcome {
    bool portOpen = false;
    bool cut = false; // quitting cut it short: nothing was told
    std::optional<ExchangeRecord> record;
};

// One read of a station timed by the line rather than by fixed waits: the
// reply is taken as it comes and the exchange ends at its last byte, or when
// the reply wait is over. Bytes of a reply still coming then are listened
// for until the line is quiet for the frame gap and flushed as late.
// Writes no box: a station of the bus never shows in the main window. Every
// exchange whose request went out ends in one record of kind told to records,
// with the registers a read takes from the reply.
StationOutcome RunStationExchange(const QByteArray& request, std::uint8_t registerCount, const StationTiming& timing,
                                  SerialComponent& port, const AwaitEvents& await, ExchangeRecords& records,
                                  const std::function<std::int64_t()>& now,
                                  ExchangeKind kind = ExchangeKind::MeasurementPoll);
