#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <cstdio>

// The tile text for register value v, worked out apart from the decoder:
// hundredths with two decimals and at least two integer digits; 65535 is no
// value and shows as zero.
inline QString ExpectedReading(std::uint16_t v, const QLocale& locale)
{
    const unsigned value = v == 0xFFFF ? 0u : v;
    char whole[8];
    char hundredths[4];
    std::snprintf(whole, sizeof whole, "%02u", value / 100);
    std::snprintf(hundredths, sizeof hundredths, "%02u", value % 100);
    return QString::fromLatin1(whole) + locale.decimalPoint() + QString::fromLatin1(hundredths);
}

// Register k of a reply: bytes 3 + 2k (high) and 4 + 2k.
inline std::uint16_t ReplyRegister(const unsigned char* reply, int k)
{
    return static_cast<std::uint16_t>(reply[3 + 2 * k] << 8 | reply[4 + 2 * k]);
}

// Received-frame text worked out apart from the codec: a blank and two
// upper-case hex digits for each byte.
inline QString ExpectedHex(const QByteArray& bytes)
{
    QString text;
    for (const char byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, " %02X", static_cast<unsigned char>(byte));
        text += QLatin1String(digits);
    }
    return text;
}

// Sent-frame text: two upper-case hex digits and a blank for each byte.
inline QString ExpectedSentText(const QByteArray& bytes)
{
    QString text;
    for (const char byte : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(byte));
        text += QLatin1String(digits);
    }
    return text;
}
