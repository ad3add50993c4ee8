#include "codec/Frames.h"

#include "codec/Crc16.h"

#include <cassert>

namespace {

// Fills the two check bytes behind the payload; the low byte goes first.
void Finish(QByteArray& frame)
{
    CheckRegisters check;
    Crc16(frame, static_cast<std::int16_t>(frame.size() - 1), check);
    frame.append(static_cast<char>(static_cast<std::uint8_t>(check.CrcLow)));
    frame.append(static_cast<char>(check.CrcHigh));
}

} // namespace

void AppendWord(QByteArray& frame, std::uint16_t value)
{
    frame.append(static_cast<char>(value >> 8));
    frame.append(static_cast<char>(value & 0xFF));
}

QByteArray BuildReadRequest(std::uint8_t station, std::uint8_t function, std::uint16_t address,
                            std::uint16_t count)
{
    QByteArray frame;
    frame.reserve(8);
    frame.append(static_cast<char>(station));
    frame.append(static_cast<char>(function));
    AppendWord(frame, address);
    AppendWord(frame, count);
    Finish(frame);
    return frame;
}

QByteArray BuildWriteRequest(std::uint8_t station, std::uint16_t start, std::uint16_t count,
                             const QByteArray& data)
{
    assert(2 * count <= 255 && data.size() >= 2 * count);
    QByteArray frame;
    frame.reserve(9 + 2 * count);
    frame.append(static_cast<char>(station));
    frame.append(static_cast<char>(16));
    AppendWord(frame, start);
    AppendWord(frame, count);
    frame.append(static_cast<char>(2 * count));
    frame.append(data.left(2 * count));
    Finish(frame);
    return frame;
}
