#include "transport/QtSerialComponent.h"

#include "shared/MonotonicClock.h"
#include "texts/TransportTexts.h"
#include "transport/PortNames.h"

#include <utility>

namespace {

// Bounds one look at the system buffer; each round moves one chunk.
constexpr int MaxReadRounds = 64;

CommStatus NotOpen()
{
    return CommStatus::Refused(TransportTexts::NotOpen());
}

} // namespace

QtSerialComponent::QtSerialComponent(QString appFolder, QObject* parent)
    : QObject(parent), appFolder_(std::move(appFolder))
{
    connect(&serial_, &QSerialPort::errorOccurred, this, &QtSerialComponent::OnError);
    connect(&serial_, &QSerialPort::readyRead, this, &QtSerialComponent::StampArrival);
}

// The port hands over what the system read as soon as the event loop sees
// it, also during an exchange's wait: this is when the bytes arrived.
void QtSerialComponent::StampArrival()
{
    const std::int64_t now = MonotonicMicros();
    if (!moments_.firstByte)
        moments_.firstByte = now;
    moments_.lastByte = now;
}

LineMoments QtSerialComponent::Moments() const
{
    LineMoments moments = moments_;
    moments.drained = drain_.Drained();
    return moments;
}

void QtSerialComponent::OnError(QSerialPort::SerialPortError error)
{
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    // A device that went away raises these in a tight loop while the port
    // still counts as open. Closing from inside the port's own notification
    // is unsafe, so mark it gone now and close on the next turn of the loop.
    vanished_ = true;
    if (!closeQueued_) {
        closeQueued_ = true;
        QMetaObject::invokeMethod(this, &QtSerialComponent::CloseVanished, Qt::QueuedConnection);
    }
}

void QtSerialComponent::CloseVanished()
{
    closeQueued_ = false;
    if (!vanished_ || !serial_.isOpen())
        return;
    serial_.close();
    emit PortOpenChanged();
    emit Vanished();
}

bool QtSerialComponent::PortOpen() const
{
    return serial_.isOpen() && !vanished_;
}

CommStatus QtSerialComponent::SetCommPort(std::int16_t number)
{
    if (PortOpen())
        return CommStatus::Refused(TransportTexts::AlreadyOpen());
    if (number < 1)
        return CommStatus::Refused(TransportTexts::InvalidPortNumber(number));
    portNumber_ = number;
    return CommStatus::Accepted();
}

bool QtSerialComponent::Apply(const LineSettings& settings)
{
    return serial_.setBaudRate(settings.baudRate) && serial_.setParity(settings.parity) &&
           serial_.setDataBits(settings.dataBits) && serial_.setStopBits(settings.stopBits);
}

CommStatus QtSerialComponent::SetSettings(const QString& settings)
{
    const std::optional<LineSettings> parsed = ParseLineSettings(settings);
    if (!parsed)
        return CommStatus::Refused(TransportTexts::InvalidSettings(settings));
    if (PortOpen() && !Apply(*parsed)) {
        const QString why = serial_.errorString();
        Apply(lineSettings_);
        return CommStatus::Refused(TransportTexts::SettingsNotAccepted(settings, why));
    }
    lineSettings_ = *parsed;
    settingsText_ = settings;
    return CommStatus::Accepted();
}

CommStatus QtSerialComponent::SetPortOpen(bool open)
{
    const bool wasOpen = PortOpen();
    const CommStatus status = open ? Open() : Close();
    if (PortOpen() != wasOpen)
        emit PortOpenChanged();
    return status;
}

CommStatus QtSerialComponent::Close()
{
    if (serial_.isOpen())
        serial_.close();
    if (serial_.isOpen())
        return CommStatus::Refused(TransportTexts::NotClosed());
    return CommStatus::Accepted();
}

CommStatus QtSerialComponent::Open()
{
    if (PortOpen())
        return CommStatus::Refused(TransportTexts::AlreadyOpen());
    if (serial_.isOpen())
        serial_.close();
    refusal_.clear();
    const auto explain = [this](QSerialPort::SerialPortError error, const QString& text) {
        if (explainer_)
            refusal_ = explainer_(portNumber_, error, text);
    };
    const PortDevice target = ResolvePort(portNumber_, appFolder_);
    const QString note = target.problem ? TransportTexts::PortsSetNote(target.problem->Message()) : QString();
    if (target.device.isEmpty()) {
        explain(QSerialPort::DeviceNotFoundError, {});
        return CommStatus::Refused(TransportTexts::NoDevice(portNumber_) + note);
    }
    device_ = target.device;
    serial_.setPortName(device_);
    Apply(lineSettings_);
    vanished_ = false;
    if (!serial_.open(QIODevice::ReadWrite)) {
        explain(serial_.error(), serial_.errorString());
        return CommStatus::Refused(TransportTexts::CannotOpen(target.device, serial_.errorString()) + note);
    }
    return CommStatus::Accepted();
}

CommStatus QtSerialComponent::SetInputMode(int mode)
{
    // Binary and text mode hand over the same bytes: the mode is only checked.
    if (mode != 0 && mode != 1)
        return CommStatus::Refused(TransportTexts::InvalidInputMode(mode));
    return CommStatus::Accepted();
}

CommStatus QtSerialComponent::SetInputLen(int length)
{
    if (length < 0)
        return CommStatus::Refused(TransportTexts::InvalidInputLength(length));
    inputLen_ = length;
    return CommStatus::Accepted();
}

void QtSerialComponent::TakeWhatArrived()
{
    // Bytes the system holds reach the port's buffer only when their
    // notification is handled; a zero wait moves them over without one.
    for (int round = 0; round < MaxReadRounds && PortOpen(); ++round) {
        if (!serial_.waitForReadyRead(0))
            break;
    }
}

CommStatus QtSerialComponent::SetInBufferCount(int count)
{
    if (count != 0)
        return CommStatus::Refused(TransportTexts::OnlyZero());
    if (!PortOpen())
        return CommStatus::Accepted();
    // What is thrown away is kept for the diagnostics: a late reply of the
    // exchange before.
    TakeWhatArrived();
    moments_ = LineMoments{};
    moments_.discardedAt = MonotonicMicros();
    moments_.discarded = serial_.readAll();
    if (!serial_.clear(QSerialPort::Input))
        return CommStatus::Refused(serial_.errorString());
    return CommStatus::Accepted();
}

CommValue<int> QtSerialComponent::InBufferCount()
{
    TakeWhatArrived();
    if (!PortOpen())
        return {0, NotOpen().error};
    return {static_cast<int>(serial_.bytesAvailable()), {}};
}

CommStatus QtSerialComponent::SetOutBufferCount(int count)
{
    if (count != 0)
        return CommStatus::Refused(TransportTexts::OnlyZero());
    if (!PortOpen())
        return CommStatus::Accepted();
    if (!serial_.clear(QSerialPort::Output))
        return CommStatus::Refused(serial_.errorString());
    return CommStatus::Accepted();
}

CommStatus QtSerialComponent::SetSThreshold(int threshold)
{
    // Every transfer is polled, so the transmit threshold is only checked.
    if (threshold < 0)
        return CommStatus::Refused(TransportTexts::InvalidThreshold(threshold));
    return CommStatus::Accepted();
}

CommStatus QtSerialComponent::SetRThreshold(int threshold)
{
    if (threshold < 0)
        return CommStatus::Refused(TransportTexts::InvalidThreshold(threshold));
    rThreshold_ = threshold;
    return CommStatus::Accepted();
}

CommStatus QtSerialComponent::SetOutput(const QByteArray& bytes)
{
    if (!PortOpen())
        return NotOpen();
    if (serial_.write(bytes) != bytes.size())
        return CommStatus::Refused(serial_.errorString());
    // Hand the bytes to the system now rather than on the next event.
    serial_.flush();
    moments_.written = MonotonicMicros();
    drain_.Watch(serial_.handle());
    return CommStatus::Accepted();
}

CommValue<QByteArray> QtSerialComponent::Input()
{
    TakeWhatArrived();
    if (!PortOpen())
        return {{}, NotOpen().error};
    return {inputLen_ > 0 ? serial_.read(inputLen_) : serial_.readAll(), {}};
}
