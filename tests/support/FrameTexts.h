#pragma once

#include <QByteArray>
#include <QString>

// The two frame texts as the window shows them, written out here rather than
// taken from the codec: received frames carry a blank in front of each byte
// (" 02 03 00"), sent frames one behind it ("02 03 00 ").
inline QString ReceivedText(const QByteArray& bytes)
{
    QString text;
    for (const char byte : bytes)
        text +=
            QStringLiteral(" %1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

inline QString SentText(const QByteArray& bytes)
{
    QString text;
    for (const char byte : bytes)
        text +=
            QStringLiteral("%1 ").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}
