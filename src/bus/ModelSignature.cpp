/*
 * Builds the two reads that identify the model and judges their replies. A station counts as
 * present on weaker evidence than the model does: an exception reply shows that something is
 * there, while the signature needs two good replies and parameter values within their ranges.
 */
#include "bus/ModelSignature.h"

#include "bus/ScanPlan.h"
#include "codec/Frames.h"
#include "codec/ReplyRegisters.h"
#include "codec/ReplyVerdict.h"
#include "parameters/RangeChecks.h"
#include "parameters/RegisterMap.h"

namespace {

constexpr std::uint8_t ReadHoldingRegisters = 3;
// A read reply spends 5 characters on address, function, byte count and check value, and 2 on each
// register: (37 - 5) / 2 = 16.
constexpr std::uint16_t MeasurementRegisters = (ProbeReplyCharacters - 5) / 2;

} // namespace

QByteArray MeasurementProbe(std::uint8_t station)
{
    return BuildReadRequest(station, ReadHoldingRegisters, 0, MeasurementRegisters);
}

QByteArray ParameterProbe(std::uint8_t station)
{
    return BuildReadRequest(station, ReadHoldingRegisters, ChannelFirstRegister(0), RegistersPerChannel);
}

bool StationAnswered(const QByteArray& probe, const QByteArray& reply)
{
    const VerdictKind kind = JudgeReply(probe, reply).kind;
    return kind == VerdictKind::Good || kind == VerdictKind::Exception || kind == VerdictKind::OtherFunction;
}

bool HasModelSignature(std::uint8_t station, const QByteArray& measurementReply,
                       const QByteArray& parameterReply)
{
    return HasModelSignature(station, measurementReply, ParameterProbe(station), parameterReply);
}

bool IsParameterBlockRead(std::uint8_t station, const QByteArray& request)
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        // The whole request is compared, so a read of part of a block, or of another station, does
        // not match.
        if (request == BuildReadRequest(station, ReadHoldingRegisters, ChannelFirstRegister(channel), RegistersPerChannel))
            return true;
    }
    return false;
}

bool HasModelSignature(std::uint8_t station, const QByteArray& measurementReply, const QByteArray& parameterRequest,
                       const QByteArray& parameterReply)
{
    // The request is checked first because the range offsets count from the start of a block.
    if (!IsParameterBlockRead(station, parameterRequest) ||
        JudgeReply(MeasurementProbe(station), measurementReply).kind != VerdictKind::Good ||
        JudgeReply(parameterRequest, parameterReply).kind != VerdictKind::Good)
        return false;
    for (const RangeCheck& check : RangeChecks) {
        const std::optional<std::uint16_t> value = RegisterInReply(parameterReply, check.offset);
        // Both bounds are themselves allowed; a check without a low bound tests only the high one.
        if (!value || (check.low && *value < *check.low) || *value > check.high)
            return false;
    }
    return true;
}
