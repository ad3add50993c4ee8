/*
 * Turns the four comma-separated fields of a settings text into Qt's serial port values. Each
 * field has a parser that returns nothing for text it does not know, and only when all four
 * succeed is a result built, so callers never see half-parsed settings.
 */
#include "transport/LineSettings.h"

#include <QStringList>

namespace {

std::optional<qint32> ParseSpeed(const QString& field)
{
    // Ten digits suffice for the largest qint32, 2147483647; a larger ten-digit number passes here
    // and fails in toInt.
    if (field.isEmpty() || field.size() > 10)
        return std::nullopt;
    // toInt alone would accept a sign, so "+9600" has to be refused here.
    for (const QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint32 speed = field.toInt(&ok);
    if (!ok || speed <= 0)
        return std::nullopt;
    return speed;
}

std::optional<QSerialPort::Parity> ParseParity(const QString& field)
{
    // One letter in either case matches; a word such as "even" does not.
    const QString letter = field.toUpper();
    if (letter == QLatin1String("N"))
        return QSerialPort::NoParity;
    if (letter == QLatin1String("E"))
        return QSerialPort::EvenParity;
    if (letter == QLatin1String("O"))
        return QSerialPort::OddParity;
    if (letter == QLatin1String("M"))
        return QSerialPort::MarkParity;
    if (letter == QLatin1String("S"))
        return QSerialPort::SpaceParity;
    return std::nullopt;
}

std::optional<QSerialPort::DataBits> ParseDataBits(const QString& field)
{
    if (field == QLatin1String("5"))
        return QSerialPort::Data5;
    if (field == QLatin1String("6"))
        return QSerialPort::Data6;
    if (field == QLatin1String("7"))
        return QSerialPort::Data7;
    if (field == QLatin1String("8"))
        return QSerialPort::Data8;
    return std::nullopt;
}

std::optional<QSerialPort::StopBits> ParseStopBits(const QString& field)
{
    if (field == QLatin1String("1"))
        return QSerialPort::OneStop;
    // The comparison is by text, not by value, so "2.0" is refused although "2" is accepted.
    if (field == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    if (field == QLatin1String("2"))
        return QSerialPort::TwoStop;
    return std::nullopt;
}

} // namespace

std::optional<LineSettings> ParseLineSettings(const QString& text)
{
    // split keeps empty fields: "9600,,8,1" has four and fails on its parity, while "9600,N,8"
    // already fails on the count.
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != 4)
        return std::nullopt;
    const auto speed = ParseSpeed(fields[0].trimmed());
    const auto parity = ParseParity(fields[1].trimmed());
    const auto dataBits = ParseDataBits(fields[2].trimmed());
    const auto stopBits = ParseStopBits(fields[3].trimmed());
    if (!speed || !parity || !dataBits || !stopBits)
        return std::nullopt;
    return LineSettings{*speed, *parity, *dataBits, *stopBits};
}
