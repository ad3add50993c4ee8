/*
 * Lays out read and write requests and takes finished requests apart again. The builders fill in
 * only the data after the function code and leave the station, the function and the check value to
 * RtuOf. The other functions work from the request's bytes alone and test its length before they
 * index into it; they do not verify its check value.
 */
#include "codec/Frames.h"

#include "codec/ModbusFrame.h"

#include <cassert>

void AppendWord(QByteArray& frame, std::uint16_t value)
{
    frame.append(static_cast<char>(value >> 8));
    frame.append(static_cast<char>(value & 0xFF));
}

QByteArray BuildReadRequest(std::uint8_t station, std::uint8_t function, std::uint16_t address,
                            std::uint16_t count)
{
    ModbusFrame frame{station, function, {}};
    frame.data.reserve(4);
    AppendWord(frame.data, address);
    AppendWord(frame.data, count);
    return RtuOf(frame);
}

QByteArray BuildWriteRequest(std::uint8_t station, std::uint16_t start, std::uint16_t count,
                             const QByteArray& data)
{
    // The byte count travels in a single byte, so 127 registers (254 bytes) are the most that fit.
    // A build with NDEBUG drops this check, so callers have to keep to it themselves.
    assert(2 * count <= 255 && data.size() >= 2 * count);
    ModbusFrame frame{station, 16, {}};
    frame.data.reserve(5 + 2 * count);
    AppendWord(frame.data, start);
    AppendWord(frame.data, count);
    frame.data.append(static_cast<char>(2 * count));
    frame.data.append(data.left(2 * count));
    return RtuOf(frame);
}

std::optional<int> ExpectedReplyLength(const QByteArray& request)
{
    if (request.size() < 2)
        return std::nullopt;
    const auto byteAt = [&request](qsizetype i) { return static_cast<std::uint8_t>(request[i]); };
    // These replies have a fixed length, so they are settled before the count is needed, even for
    // a request of two bytes.
    switch (byteAt(1)) {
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
    const int count = byteAt(4) << 8 | byteAt(5);
    switch (byteAt(1)) {
    case 1:
    case 2:
        // 10 coils need (10 + 7) / 8 = 2 data bytes, which makes a reply of 7.
        return 5 + (count + 7) / 8; // one bit a coil or input
    case 3:
    case 4:
        return ReadReplyLength(count);
    default:
        return std::nullopt;
    }
}

namespace {

std::uint16_t WordAt(const QByteArray& frame, qsizetype high)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(frame[high]) << 8 |
                                      static_cast<std::uint8_t>(frame[high + 1]));
}

} // namespace

std::uint16_t RequestAddress(const QByteArray& request)
{
    return request.size() < 4 ? 0 : WordAt(request, 2);
}

QList<std::uint16_t> WrittenRegisters(const QByteArray& request)
{
    QList<std::uint16_t> registers;
    if (request.size() < 7 || static_cast<std::uint8_t>(request[1]) != 16)
        return registers;
    const int count = WordAt(request, 4);
    // 8 + 2k is the low byte of register k and must lie before the two check bytes, so a request
    // cut short yields only its whole registers.
    for (int k = 0; k < count && 8 + 2 * qsizetype{k} < request.size() - 2; ++k)
        registers.append(WordAt(request, 7 + 2 * qsizetype{k}));
    return registers;
}
