/*
 * Puts exception codes and verdicts into words taken from DiagnosticsTexts. DescribeVerdict picks
 * the text by kind and passes on only the verdict fields that kind needs; for an exception it also
 * calls ExceptionName.
 */
#include "diagnostics/Verdict.h"

#include "texts/DiagnosticsTexts.h"

QString ExceptionName(std::uint8_t code)
{
    using namespace DiagnosticsTexts;
    switch (code) {
    case 0x01:
        return IllegalFunction();
    case 0x02:
        return IllegalDataAddress();
    case 0x03:
        return IllegalDataValue();
    case 0x04:
        return ServerDeviceFailure();
    case 0x05:
        return Acknowledge();
    case 0x06:
        return ServerDeviceBusy();
    case 0x08:
        return MemoryParityError();
    case 0x0A:
        return GatewayPathUnavailable();
    case 0x0B:
        return GatewayTargetNoResponse();
    // Codes without a case, such as 0x07 and 0x09, end here, so any byte a station sends gets a
    // text.
    default:
        return UnknownException();
    }
}

QString DescribeVerdict(const Verdict& verdict)
{
    using namespace DiagnosticsTexts;
    switch (verdict.kind) {
    case VerdictKind::Good:
        return Good();
    case VerdictKind::NoReply:
        return NoReply();
    case VerdictKind::Short:
        return Short(verdict.received, verdict.expected);
    case VerdictKind::BadCheckValue:
        return BadCheckValue();
    case VerdictKind::OtherStation:
        return OtherStation(verdict.station);
    case VerdictKind::OtherFunction:
        return OtherFunction(verdict.function);
    case VerdictKind::Exception:
        // Two hex digits, padded with a zero and then raised to capitals: 11 gives 0b, then 0B.
        // The name is left as it is.
        return Exception(QStringLiteral("%1").arg(verdict.exception, 2, 16, QLatin1Char('0')).toUpper(),
                         ExceptionName(verdict.exception));
    case VerdictKind::Late:
        return Late();
    // Leaves the switch for the return below, which gives the function a result on every path.
    case VerdictKind::ExtraBytes:
        break;
    }
    return ExtraBytes(verdict.received, verdict.expected);
}
