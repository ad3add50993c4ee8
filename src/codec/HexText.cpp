/*
 * Both frame texts pass each byte through FormatHex and differ only in the side the blank goes on;
 * no bytes give an empty text.
 */
#include "codec/HexText.h"

QString FormatHex(std::uint8_t Value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // 0x2F splits into 2 and 15, which gives "2F".
    const QChar text[2] = {QChar(digits[Value >> 4]), QChar(digits[Value & 0x0F])};
    return QString(text, 2);
}

QString ShowHex(const QByteArray& Bytes)
{
    QString text;
    text.reserve(3 * Bytes.size());
    for (char byte : Bytes) {
        text += QLatin1Char(' ');
        text += FormatHex(static_cast<std::uint8_t>(byte));
    }
    return text;
}

QString SentFrameText(const QByteArray& Bytes)
{
    QString text;
    text.reserve(3 * Bytes.size());
    for (char byte : Bytes) {
        text += FormatHex(static_cast<std::uint8_t>(byte));
        text += QLatin1Char(' ');
    }
    return text;
}
