/*
 * Sorts answered exchanges into the two reads the signature needs and judges a station once it
 * holds both. An exception reply is kept as well and leads to OtherDevice, since the signature
 * takes only good replies.
 */
#include "bus/ModelWitness.h"

void ModelWitness::Take(const ExchangeRecord& record)
{
    // A silent or garbled exchange says nothing of what is there.
    if (!StationAnswered(record.request, record.reply))
        return;
    if (record.request == MeasurementProbe(record.station)) {
        seen_[record.station].measurementReply = record.reply;
    } else if (IsParameterBlockRead(record.station, record.request)) {
        Seen& seen = seen_[record.station];
        // Kept with its reply: the block may be any channel's, and the reply is judged against its
        // own request.
        seen.parameterRequest = record.request;
        seen.parameterReply = record.reply;
    }
}

std::optional<FoundModel> ModelWitness::Of(std::uint8_t station) const
{
    const auto found = seen_.find(station);
    if (found == seen_.end() || found->second.measurementReply.isEmpty() || found->second.parameterReply.isEmpty())
        return std::nullopt;
    const Seen& seen = found->second;
    return HasModelSignature(station, seen.measurementReply, seen.parameterRequest, seen.parameterReply)
               ? FoundModel::ThisModel
               : FoundModel::OtherDevice;
}
