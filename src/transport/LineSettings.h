#pragma once

#include <QSerialPort>
#include <QString>

#include <optional>

// A line settings text of the classic control, "9600,N,8,1": speed, parity
// (N, E, O, M or S), data bits (5 to 8) and stop bits (1, 1.5 or 2).
struct LineSettings {
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Letters are accepted in either case and blanks around fields are ignored.
// Any other text gives nothing.
std::optional<LineSettings> ParseLineSettings(const QString& text);
