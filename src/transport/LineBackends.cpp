/*
 * Picks the way to reach a line by the kind of its address: a local device gets the serial
 * backend, while the network kinds share one backend and differ only in the framing object handed
 * to it.
 */
#include "transport/LineBackends.h"

#include "transport/ModbusTcpFraming.h"
#include "transport/NetworkBackend.h"
#include "transport/TelnetComPort.h"

std::unique_ptr<LineBackend> MakeLineBackend(const LineAddress& address, LineBackend::Events events,
                                             SerialBackend::Explainer explain)
{
    switch (address.kind) {
    case LineAddress::Kind::Serial:
        return std::make_unique<SerialBackend>(address.device, std::move(events), std::move(explain));
    case LineAddress::Kind::RawTcp:
        return std::make_unique<NetworkBackend>(address, std::move(events), std::make_unique<RawFraming>());
    case LineAddress::Kind::Rfc2217:
        return std::make_unique<NetworkBackend>(address, std::move(events),
                                                std::make_unique<TelnetComPort>());
    case LineAddress::Kind::ModbusTcp:
        return std::make_unique<NetworkBackend>(address, std::move(events),
                                                std::make_unique<ModbusTcpFraming>());
    }
    // Reached only when kind has no case above; a new kind needs its own, since the component
    // opens the result at once.
    return nullptr;
}
