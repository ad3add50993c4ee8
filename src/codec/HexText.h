#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Two upper-case hex digits: 0 -> "00", 10 -> "0A", 255 -> "FF".
QString FormatHex(std::uint8_t Value);

// Received-frame text: a blank in front of each byte (" 02 03 00").
QString ShowHex(const QByteArray& Bytes);

// Sent-frame text: a blank behind each byte ("02 03 00 ").
QString SentFrameText(const QByteArray& Bytes);
