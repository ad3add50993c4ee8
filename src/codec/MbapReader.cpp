/*
 * Builds Modbus TCP messages and cuts received bytes back into them. Feed gathers bytes in held_
 * until Next finds a whole message at the front, takes it out and returns it, marked with a fault
 * if it does not fit. One call returns at most one message, so several that arrived together take
 * several calls.
 */
#include "codec/MbapReader.h"

#include <utility>

namespace {

std::uint16_t WordAt(const QByteArray& bytes, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) << 8 |
                                      static_cast<std::uint8_t>(bytes[at + 1]));
}

} // namespace

QByteArray MbapOf(const ModbusFrame& frame, std::uint16_t transaction)
{
    QByteArray message;
    message.reserve(MbapHeaderLength + 1 + frame.data.size());
    const auto word = [&message](std::uint16_t value) {
        message.append(static_cast<char>(value >> 8));
        message.append(static_cast<char>(value & 0xFF));
    };
    word(transaction);
    word(0);
    // The length counts the unit id and the function as well: 4 data bytes give 6.
    word(static_cast<std::uint16_t>(frame.data.size() + 2));
    message.append(static_cast<char>(frame.address));
    message.append(static_cast<char>(frame.function));
    message.append(frame.data);
    return message;
}

std::optional<MbapMessage> MbapReader::Next(std::uint16_t awaited)
{
    if (held_.size() < MbapHeaderLength)
        return std::nullopt;
    MbapMessage message;
    message.transaction = WordAt(held_, 0);
    const std::uint16_t length = WordAt(held_, 4);
    const bool protocolWrong = WordAt(held_, 2) != 0;
    if (protocolWrong || length < 2 || length > MbapMaxLength) {
        message.fault = protocolWrong ? MbapFault::Protocol : MbapFault::Length;
        message.bytes = std::exchange(held_, {});
        return message;
    }
    // The unit id is counted both in the 7 header bytes and in length, hence the - 1: length 6
    // makes a message of 12 bytes.
    const qsizetype whole = MbapHeaderLength - 1 + length;
    if (held_.size() < whole)
        return std::nullopt;
    message.bytes = held_.left(whole);
    // Removed before the remaining checks, so a message that fails them does not block the one
    // behind it.
    held_.remove(0, whole);
    message.frame = {static_cast<std::uint8_t>(message.bytes[6]), static_cast<std::uint8_t>(message.bytes[7]),
                     message.bytes.mid(8)};
    if (message.transaction != awaited)
        message.fault = MbapFault::Transaction;
    else if (ByteCountContradicts(message.frame))
        message.fault = MbapFault::ByteCount;
    return message;
}
