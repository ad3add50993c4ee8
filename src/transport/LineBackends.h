#pragma once

#include "transport/LineAddress.h"
#include "transport/LineBackend.h"
#include "transport/SerialBackend.h"

#include <memory>

// The backend table: the backend that reaches a line at this address.
std::unique_ptr<LineBackend> MakeLineBackend(const LineAddress& address, LineBackend::Events events,
                                             SerialBackend::Explainer explain);
