// The scan's check of what answered at a station: flags, station, the length
// of the measurement reply, then the measurement reply and the parameter
// reply. The flags mend the check values, station and function bytes that
// random bytes rarely get right, and each pair is judged against a model
// written from the rules on its own.

#include "Check.h"

#include "bus/ModelSignature.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

enum Flags : std::uint8_t {
    MendMeasurement = 1, // station, function, byte count and check value of a 37-byte reply
    MendParameters = 2,  // the same of a 19-byte reply
    MendException = 4,   // the measurement reply as a 5-byte exception frame
};

int U(const QByteArray& b, int i)
{
    return static_cast<std::uint8_t>(b[i]);
}

std::uint16_t Crc(const QByteArray& frame, int length)
{
    std::uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc = static_cast<std::uint16_t>(crc ^ U(frame, i));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

bool CheckOk(const QByteArray& frame, int length)
{
    const std::uint16_t crc = Crc(frame, length - 2);
    return U(frame, length - 2) == (crc & 0xFF) && U(frame, length - 1) == (crc >> 8);
}

void Mend(QByteArray& frame, int station, int function, int length)
{
    frame = frame.leftJustified(length, '\0', true);
    frame[0] = char(station);
    frame[1] = char(function);
    if (function < 0x80)
        frame[2] = char(length - 5);
    const std::uint16_t crc = Crc(frame, length - 2);
    frame[length - 2] = char(crc & 0xFF);
    frame[length - 1] = char(crc >> 8);
}

// A good read reply of this length: whole, nothing more, its check value,
// station and function 3.
bool GoodRead(const QByteArray& reply, int station, int length)
{
    return reply.size() == length && CheckOk(reply, length) && U(reply, 0) == station && U(reply, 1) == 3;
}

// Anything whole from the station with a good check value: a read reply, an
// exception or a frame of another function, extra bytes only after an exception.
bool ModelAnswered(const QByteArray& reply, int station)
{
    const int n = static_cast<int>(reply.size());
    const bool exception = n >= 2 && (U(reply, 1) & 0x80);
    const int frame = exception ? 5 : 37;
    if (n < frame || !CheckOk(reply, frame) || U(reply, 0) != station)
        return false;
    const bool sameFunction = (exception ? U(reply, 1) & 0x7F : U(reply, 1)) == 3;
    return !sameFunction || exception || n == frame;
}

int Word(const QByteArray& reply, int k)
{
    return U(reply, 3 + 2 * k) << 8 | U(reply, 4 + 2 * k);
}

bool ModelSignature(const QByteArray& measurement, const QByteArray& parameters, int station)
{
    if (!GoodRead(measurement, station, 37) || !GoodRead(parameters, station, 19))
        return false;
    // Coefficient 2000..20000, calibration up to 1000, voltage minimum up to
    // 2000, voltage maximum up to 60000.
    const int coefficient = Word(parameters, 0);
    return coefficient >= 2000 && coefficient <= 20000 && Word(parameters, 1) <= 1000 && Word(parameters, 2) <= 2000 &&
           Word(parameters, 3) <= 60000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint8_t flags = data[0];
    const int station = data[1] % 247 + 1;
    const std::size_t split = std::min<std::size_t>(data[2], size - 3);
    QByteArray measurement(reinterpret_cast<const char*>(data) + 3, static_cast<qsizetype>(split));
    QByteArray parameters(reinterpret_cast<const char*>(data) + 3 + split, static_cast<qsizetype>(size - 3 - split));
    if (flags & MendException)
        Mend(measurement, station, 0x83, 5);
    else if (flags & MendMeasurement)
        Mend(measurement, station, 3, 37);
    if (flags & MendParameters)
        Mend(parameters, station, 3, 19);

    const QByteArray probe = MeasurementProbe(static_cast<std::uint8_t>(station));
    VX_CHECK(StationAnswered(probe, measurement) == ModelAnswered(measurement, station));
    const bool signature = HasModelSignature(static_cast<std::uint8_t>(station), measurement, parameters);
    VX_CHECK(signature == ModelSignature(measurement, parameters, station));
    // This model answers: a reply with its signature is never one of nobody.
    VX_CHECK(!signature || StationAnswered(probe, measurement));
    return 0;
}
