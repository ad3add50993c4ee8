/*
 * Builds reply frames for tests: ReadReply puts station, function 3 and byte count before the
 * register values, and Checked appends the checksum. Measurements and Parameters supply register
 * lists for it.
 */
#pragma once

#include <QByteArray>
#include <QList>

#include <initializer_list>

// Replies of this model and of other devices, built apart from the codec.

// CRC-16/MODBUS appended, computed apart from the codec.
inline QByteArray Checked(QByteArray frame)
{
    quint16 crc = 0xFFFF;
    for (const char byte : frame) {
        // Without the cast a byte from 0x80 up could be sign-extended and spoil the high half of
        // the CRC.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    // Low byte first, unlike the registers, which go high byte first: 1234 is sent as 04 D2.
    frame.append(char(crc & 0xFF)).append(char(crc >> 8));
    return frame;
}

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(char(value));
    return bytes;
}

inline QByteArray ReadReply(int station, const QList<int>& registers)
{
    QByteArray frame = Bytes({station, 3, int(2 * registers.size())});
    for (const int value : registers)
        frame.append(char(value >> 8)).append(char(value & 0xFF));
    return Checked(frame);
}

inline QList<int> Measurements()
{
    return {1234, 2345, 3456, 4567, 10000, 10000, 10000, 10000, 0, 0, 0, 0, 0, 210, 2530, 2400};
}

inline QList<int> Parameters(int coefficient = 10000, int calibration = 0, int minimum = 0, int maximum = 5000)
{
    return {coefficient, calibration, minimum, maximum, 0, 1000, 4};
}
