#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Where the line behind a COM name is: a local serial device, or a peer on
// the network. ports.set holds the device path or one of
//   tcp://host:port      RTU frames passed through a serial server
//   rfc2217://host:port  the same over telnet, the line's speed and format set on the far port
//   mbtcp://host:port    Modbus TCP to a gateway, the station as unit id
struct LineAddress {
    enum class Kind { Serial, RawTcp, Rfc2217, ModbusTcp };
    Kind kind = Kind::Serial;
    QString device; // Serial: the path; otherwise the text as written
    QString host;
    std::uint16_t port = 0;

    bool Network() const { return kind != Kind::Serial; }
};

// A text with "://" is a network address; one that names no known scheme,
// no host or no port 1..65535 gives an error text for the operator.
struct ParsedLineAddress {
    std::optional<LineAddress> address;
    QString error;
};
ParsedLineAddress ParseLineAddress(const QString& text);

// Whether the text is meant as a network address (it has a scheme), right or wrong.
bool LooksLikeNetworkAddress(const QString& text);
