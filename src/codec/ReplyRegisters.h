#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// Register k of a read reply, by byte position: bytes 3 + 2k (high) and
// 4 + 2k. None when those two bytes did not both arrive. Station, function,
// byte count and check value are not examined.
std::optional<std::uint16_t> RegisterInReply(const QByteArray& reply, int k);
