#include "diagnostics/Verdict.h"

#include "texts/DiagnosticsTexts.h"

#include <algorithm>

namespace {

// The smallest frame: station, function and the two check bytes.
constexpr int SmallestFrame = 4;
constexpr int ExceptionFrame = 5;

std::uint8_t At(const QByteArray& bytes, qsizetype i)
{
    return static_cast<std::uint8_t>(bytes[i]);
}

// CRC-16/MODBUS over the first length bytes. A reply may be longer than the
// 16-bit index of the request builders' routine reaches.
std::uint16_t CheckValue(const QByteArray& bytes, qsizetype length)
{
    std::uint16_t crc = 0xFFFF;
    for (qsizetype i = 0; i < length; ++i) {
        crc ^= At(bytes, i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001U)
                             : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// The check value travels low byte first in the last two bytes of the frame.
bool CheckValueMatches(const QByteArray& reply, int frameLength)
{
    const std::uint16_t crc = CheckValue(reply, frameLength - 2);
    return At(reply, frameLength - 2) == (crc & 0xFF) && At(reply, frameLength - 1) == (crc >> 8);
}

} // namespace

std::optional<int> ExpectedReplyLength(const QByteArray& request)
{
    if (request.size() < 2)
        return std::nullopt;
    switch (At(request, 1)) {
    case 5:
    case 6:
    case 15:
    case 16:
        return 8; // echo of station, function, address and count or value
    default:
        break;
    }
    if (request.size() < 6)
        return std::nullopt;
    const int count = At(request, 4) << 8 | At(request, 5);
    switch (At(request, 1)) {
    case 1:
    case 2:
        return 5 + (count + 7) / 8; // one bit a coil or input
    case 3:
    case 4:
        return 5 + 2 * count;
    default:
        return std::nullopt;
    }
}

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

QString ExceptionName(std::uint8_t code)
{
    using namespace DiagnosticsTexts;
    switch (code) {
    case 0x01:
        return IllegalFunction;
    case 0x02:
        return IllegalDataAddress;
    case 0x03:
        return IllegalDataValue;
    case 0x04:
        return ServerDeviceFailure;
    case 0x05:
        return Acknowledge;
    case 0x06:
        return ServerDeviceBusy;
    case 0x08:
        return MemoryParityError;
    case 0x0A:
        return GatewayPathUnavailable;
    case 0x0B:
        return GatewayTargetNoResponse;
    default:
        return UnknownException;
    }
}

QString DescribeVerdict(const Verdict& verdict)
{
    using namespace DiagnosticsTexts;
    switch (verdict.kind) {
    case VerdictKind::Good:
        return Good;
    case VerdictKind::NoReply:
        return NoReply;
    case VerdictKind::Short:
        return Short(verdict.received, verdict.expected);
    case VerdictKind::BadCheckValue:
        return BadCheckValue;
    case VerdictKind::OtherStation:
        return OtherStation(verdict.station);
    case VerdictKind::OtherFunction:
        return OtherFunction(verdict.function);
    case VerdictKind::Exception:
        return Exception(QStringLiteral("%1").arg(verdict.exception, 2, 16, QLatin1Char('0')).toUpper(),
                         ExceptionName(verdict.exception));
    case VerdictKind::ExtraBytes:
        break;
    }
    return ExtraBytes(verdict.received, verdict.expected);
}
