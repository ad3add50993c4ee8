#pragma once

#include "exchange/ExchangeRecord.h"
#include "recording/PollSample.h"

#include <optional>

// What the recorder and the trend keep of an ended exchange: a measurement
// poll's readings, verdict and response time; nothing for other exchanges.
// Channels only from a good reply, registers only from a checked frame.
std::optional<PollSample> SampleOf(const ExchangeRecord& record);
