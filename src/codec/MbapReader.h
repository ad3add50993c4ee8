#pragma once

#include "codec/ModbusFrame.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// The MBAP header of Modbus TCP: transaction id, protocol id 0, the length
// of what follows it (unit id, function, data), then the unit id.
constexpr int MbapHeaderLength = 7;
// Unit id, function and at most 252 bytes of data.
constexpr int MbapMaxLength = 254;

QByteArray MbapOf(const ModbusFrame& frame, std::uint16_t transaction);

// What was wrong with a message from the gateway.
enum class MbapFault {
    None,
    Protocol,    // protocol id not 0
    Length,      // length below unit and function, or above the largest message
    Transaction, // not the transaction of the request
    ByteCount,   // the reply's byte count and its length disagree
};

struct MbapMessage {
    std::uint16_t transaction = 0;
    ModbusFrame frame;
    MbapFault fault = MbapFault::None;
    QByteArray bytes; // the message as it came, header included
};

// Cuts the stream from a gateway into messages. A header that cannot be
// right leaves no way to find the next message: what is held then comes out
// as one faulty message, and reading starts afresh with the next bytes.
class MbapReader {
public:
    void Feed(const QByteArray& bytes) { held_ += bytes; }
    // The next whole message, checked against the transaction awaited;
    // nothing while it is not whole.
    std::optional<MbapMessage> Next(std::uint16_t awaited);
    void Clear() { held_.clear(); }
    qsizetype Held() const { return held_.size(); }

private:
    QByteArray held_;
};
