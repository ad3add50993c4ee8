/*
 * Converts between a frame and its RTU bytes, using Crc16Of in both directions, so FrameFromRtu
 * accepts what RtuOf builds.
 */
#include "codec/ModbusFrame.h"

#include "codec/Crc16.h"

std::optional<ModbusFrame> FrameFromRtu(const QByteArray& message)
{
    if (message.size() < 4)
        return std::nullopt;
    // Everything but the two check bytes. A message of 4 bytes has body 2 and so yields a frame
    // with empty data.
    const qsizetype body = message.size() - 2;
    const std::uint16_t check = Crc16Of(message, body);
    if (static_cast<std::uint8_t>(message[body]) != (check & 0xFF) ||
        static_cast<std::uint8_t>(message[body + 1]) != (check >> 8))
        return std::nullopt;
    return ModbusFrame{static_cast<std::uint8_t>(message[0]), static_cast<std::uint8_t>(message[1]),
                       message.mid(2, body - 2)};
}

QByteArray RtuOf(const ModbusFrame& frame)
{
    QByteArray message;
    message.reserve(frame.data.size() + 4);
    message.append(static_cast<char>(frame.address));
    message.append(static_cast<char>(frame.function));
    message.append(frame.data);
    const std::uint16_t check = Crc16Of(message, message.size());
    message.append(static_cast<char>(check & 0xFF));
    message.append(static_cast<char>(check >> 8));
    return message;
}

bool ByteCountContradicts(const ModbusFrame& frame)
{
    if (frame.function < 1 || frame.function > 4)
        return false;
    // The count does not include itself: data 02 03 00 agrees, since 2 = 3 - 1. Empty data lacks
    // even the count and so contradicts.
    return frame.data.isEmpty() || static_cast<std::uint8_t>(frame.data[0]) != frame.data.size() - 1;
}
