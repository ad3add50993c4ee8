#pragma once

#include <QByteArray>

// Bytes as written on the wire in test tables: "02 03 00 31".
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
