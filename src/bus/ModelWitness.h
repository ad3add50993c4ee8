#pragma once

#include "bus/ModelSignature.h"
#include "exchange/ExchangeRecord.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>

// What the console's own exchanges say answered at each station: the last
// answered read of the measurement probe's form and the last answered read
// of a whole parameter block (a read-back after a write among them), judged
// as the scanner judges its probes.
class ModelWitness {
public:
    void Take(const ExchangeRecord& record);

    // None until both reads of station have been answered.
    std::optional<FoundModel> Of(std::uint8_t station) const;

private:
    struct Seen {
        QByteArray measurementReply;
        QByteArray parameterRequest;
        QByteArray parameterReply;
    };
    std::map<std::uint8_t, Seen> seen_;
};
