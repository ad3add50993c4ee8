#include "transport/SerialBackend.h"

#include "texts/TransportTexts.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

// Bounds one look at the system buffer; each round moves one chunk.
constexpr int MaxReadRounds = 64;

} // namespace

SerialBackend::SerialBackend(QString device, Events events, Explainer explain)
    : device_(std::move(device)), events_(std::move(events)), explain_(std::move(explain))
{
    connect(&serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A device that went away raises these in a tight loop while the port still counts as open.
        if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)
            events_.lost();
    });
    connect(&serial_, &QSerialPort::readyRead, this, [this] { events_.arrived(); });
}

bool SerialBackend::Set(const LineSettings& settings)
{
    return serial_.setBaudRate(settings.baudRate) && serial_.setParity(settings.parity) &&
           serial_.setDataBits(settings.dataBits) && serial_.setStopBits(settings.stopBits);
}

CommStatus SerialBackend::Apply(const LineSettings& settings)
{
    if (!Set(settings)) {
        const QString why = serial_.errorString();
        Set(settings_);
        return CommStatus::Refused(why);
    }
    settings_ = settings;
    return CommStatus::Accepted();
}

CommStatus SerialBackend::Open(const LineSettings& settings)
{
    if (serial_.isOpen())
        serial_.close();
    serial_.setPortName(device_);
    settings_ = settings;
    Set(settings);
    if (!serial_.open(QIODevice::ReadWrite)) {
        explain_(serial_.error(), serial_.errorString());
        return CommStatus::Refused(TransportTexts::CannotOpen(device_, serial_.errorString()));
    }
    return CommStatus::Accepted();
}

void SerialBackend::Close()
{
    if (serial_.isOpen())
        serial_.close();
}

CommStatus SerialBackend::Write(const QByteArray& frame)
{
    // A request fits the system's buffer: written straight to the device it
    // needs neither the port's buffer nor a wake of its write notification.
    // What the device did not take, or refused, goes the port's way, which
    // also tells of a device gone.
    qsizetype written = 0;
    if (serial_.bytesToWrite() == 0)
        written = std::max<qsizetype>(::write(serial_.handle(), frame.constData(), std::size_t(frame.size())), 0);
    if (written == frame.size())
        return CommStatus::Accepted();
    const QByteArray rest = frame.mid(written);
    if (serial_.write(rest) != rest.size())
        return CommStatus::Refused(serial_.errorString());
    // Hand the bytes to the system now rather than on the next event.
    serial_.flush();
    return CommStatus::Accepted();
}

void SerialBackend::Pull()
{
    // Bytes the system holds reach the port's buffer only when their
    // notification is handled; a zero wait moves them over without one.
    for (int round = 0; round < MaxReadRounds && serial_.isOpen(); ++round) {
        if (!serial_.waitForReadyRead(0))
            break;
    }
}

CommStatus SerialBackend::DiscardInput()
{
    if (!serial_.clear(QSerialPort::Input))
        return CommStatus::Refused(serial_.errorString());
    return CommStatus::Accepted();
}

CommStatus SerialBackend::DiscardOutput()
{
    if (!serial_.clear(QSerialPort::Output))
        return CommStatus::Refused(serial_.errorString());
    return CommStatus::Accepted();
}
