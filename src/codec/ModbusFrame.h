#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// One Modbus message apart from its framing: the RTU line wraps it in a
// check value, Modbus TCP in an MBAP header. Built and parsed here only.
struct ModbusFrame {
    std::uint8_t address = 0; // the station on a serial line, the unit id behind a gateway
    std::uint8_t function = 0;
    QByteArray data; // what follows the function code

    bool operator==(const ModbusFrame&) const = default;
};

// The frame of an RTU message whose check value holds; nothing for a message
// shorter than address, function and check value, or one that fails its check.
std::optional<ModbusFrame> FrameFromRtu(const QByteArray& message);

// The RTU message: address, function, data, check value low byte first.
QByteArray RtuOf(const ModbusFrame& frame);

// A reply whose first data byte counts the bytes after it (functions 1 to 4,
// not an exception) and whose data does not hold that many: libmodbus drops
// such a reply as well.
bool ByteCountContradicts(const ModbusFrame& frame);
