#include "codec/ReplyVerdict.h"

#include "codec/Crc16.h"
#include "codec/Frames.h"

#include <algorithm>

namespace {

// The smallest frame: station, function and the two check bytes.
constexpr int SmallestFrame = 4;
constexpr int ExceptionFrame = 5;

std::uint8_t At(const QByteArray& bytes, qsizetype i)
{
    return static_cast<std::uint8_t>(bytes[i]);
}

// The check value travels low byte first in the last two bytes of the frame.
bool CheckValueMatches(const QByteArray& reply, int frameLength)
{
    const std::uint16_t crc = Crc16Of(reply, frameLength - 2);
    return At(reply, frameLength - 2) == (crc & 0xFF) && At(reply, frameLength - 1) == (crc >> 8);
}

} // namespace

Verdict JudgeReply(const QByteArray& request, const QByteArray& reply)
{
    Verdict verdict;
    verdict.received = static_cast<int>(reply.size());
    if (reply.isEmpty())
        return verdict;

    const std::uint8_t station = request.isEmpty() ? 0 : At(request, 0);
    const std::uint8_t function = request.size() < 2 ? 0 : At(request, 1);
    // A request's own code above 127 is not a function, so the high bit of
    // the reply tells nothing then.
    const bool exception = reply.size() >= 2 && (At(reply, 1) & 0x80) && function < 0x80;
    const int frame = exception
                          ? ExceptionFrame
                          : ExpectedReplyLength(request).value_or(std::max(verdict.received, SmallestFrame));
    verdict.expected = frame;

    if (verdict.received < frame) {
        verdict.kind = VerdictKind::Short;
    } else if (!CheckValueMatches(reply, frame)) {
        verdict.kind = VerdictKind::BadCheckValue;
    } else if (At(reply, 0) != station) {
        verdict.kind = VerdictKind::OtherStation;
        verdict.station = At(reply, 0);
    } else if ((exception ? At(reply, 1) & 0x7F : At(reply, 1)) != function) {
        verdict.kind = VerdictKind::OtherFunction;
        verdict.function = At(reply, 1);
    } else if (exception) {
        verdict.kind = VerdictKind::Exception;
        verdict.exception = At(reply, 2);
    } else if (verdict.received > frame) {
        verdict.kind = VerdictKind::ExtraBytes;
    } else {
        verdict.kind = VerdictKind::Good;
    }
    return verdict;
}

Verdict JudgeLateReply(const QByteArray& request, const QByteArray& reply, const QByteArray& late)
{
    if (late.isEmpty())
        return JudgeReply(request, reply);
    Verdict verdict = JudgeReply(request, reply + late);
    if (verdict.kind == VerdictKind::Good)
        verdict.kind = VerdictKind::Late;
    return verdict;
}
