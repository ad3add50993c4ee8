/*
 * Translates between RTU frames and MBAP messages on a TCP stream. Out numbers each request, and
 * In lets the reader cut the stream into messages and judge them against the latest number. The
 * note keeps the last fault until a message without one clears it.
 */
#include "transport/ModbusTcpFraming.h"

#include "texts/TransportTexts.h"

QByteArray ModbusTcpFraming::Out(const QByteArray& frame)
{
    const std::optional<ModbusFrame> parsed = FrameFromRtu(frame);
    // An unreadable frame uses up no transaction number; NetworkBackend::Write turns the empty
    // result into a refusal.
    if (!parsed)
        return {};
    ++transaction_;
    return MbapOf(*parsed, transaction_);
}

QByteArray ModbusTcpFraming::In(const QByteArray& stream, QByteArray&)
{
    reader_.Feed(stream);
    QByteArray rtu;
    // One chunk may complete several messages, so this goes on until the reader has none left.
    while (const std::optional<MbapMessage> message = reader_.Next(transaction_)) {
        switch (message->fault) {
        case MbapFault::None:
            note_.clear();
            rtu += RtuOf(message->frame);
            break;
        case MbapFault::Transaction:
            note_ = TransportTexts::GatewayTransaction(message->transaction, transaction_);
            break;
        case MbapFault::ByteCount:
            note_ = TransportTexts::GatewayByteCount();
            rtu += RtuOf(message->frame);
            break;
        case MbapFault::Protocol:
            // The high byte comes first: 0x01 and 0x02 give 0x0102, or 258. Without the casts a
            // byte from 0x80 up could turn negative.
            note_ = TransportTexts::GatewayProtocol(static_cast<std::uint8_t>(message->bytes[2]) << 8 |
                                                    static_cast<std::uint8_t>(message->bytes[3]));
            rtu += message->bytes;
            break;
        case MbapFault::Length:
            note_ = TransportTexts::GatewayLength(static_cast<std::uint8_t>(message->bytes[4]) << 8 |
                                                  static_cast<std::uint8_t>(message->bytes[5]));
            rtu += message->bytes;
            break;
        }
    }
    return rtu;
}
