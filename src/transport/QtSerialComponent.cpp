/*
 * Offers the classic control's properties on top of a backend that is made anew at each opening.
 * Bytes come in through the backend's arrived event or through polling in TakeWhatArrived; both
 * lead to Arrived, which notes the times and feeds the echo filter, and Absorb appends what the
 * filter releases to the input buffer. SetInBufferCount(0) starts a fresh set of moments, so it
 * belongs before SetOutput, with InBufferCount and Input polled after it. A lost line counts as
 * closed at once but is really closed on a later turn of the event loop.
 */
#include "transport/QtSerialComponent.h"

#include "codec/LineTiming.h"
#include "shared/MonotonicClock.h"
#include "texts/TransportTexts.h"
#include "transport/LineAddress.h"
#include "transport/LineBackends.h"
#include "transport/PortNames.h"

#include <algorithm>
#include <utility>

namespace {

CommStatus NotOpen()
{
    return CommStatus::Refused(TransportTexts::NotOpen());
}

} // namespace

QtSerialComponent::QtSerialComponent(QString appFolder, QObject* parent)
    : QObject(parent), appFolder_(std::move(appFolder))
{
}

QtSerialComponent::~QtSerialComponent() = default;

// The line hands over what arrived as soon as the event loop sees it, also
// during an exchange's wait: this is when the bytes arrived. A dropped echo
// was never the reply's, so its moments go with it.
void QtSerialComponent::Arrived(const QByteArray& bytes, std::int64_t at)
{
    if (bytes.isEmpty())
        return;
    if (!moments_.firstByte)
        moments_.firstByte = at;
    moments_.lastByte = at;
    // Feed can switch the echoing state either way, so the old value is kept to signal real
    // changes only.
    const bool echoing = echo_.Echoing();
    const EchoFilter::Released released = echo_.Feed(bytes, at);
    if (echo_.Echoing() != echoing)
        emit EchoingChanged();
    if (released.echoDropped) {
        // firstAt is empty when the echo came alone, which frees firstByte for the reply still to
        // come.
        moments_.firstByte = released.firstAt;
        if (released.bytes.isEmpty())
            moments_.lastByte.reset();
    }
    Absorb(released);
}

void QtSerialComponent::Absorb(const EchoFilter::Released& released)
{
    if (released.bytes.isEmpty())
        return;
    inbox_ += released.bytes;
    // One sample per request, from handing it over to the first byte released as reply.
    if (!roundTripSampled_ && moments_.written && released.firstAt) {
        const std::int64_t sample = *released.firstAt - *moments_.written;
        // Each new sample weighs one eighth: an average of 8000 and a sample of 16000 give (56000
        // + 16000) / 8 = 9000. An average of 0 means none yet, so the first sample is taken whole.
        roundTrip_ = roundTrip_ == 0 ? sample : (7 * roundTrip_ + sample) / 8;
        roundTripSampled_ = true;
    }
}

void QtSerialComponent::TakeWhatArrived()
{
    if (!PortOpen())
        return;
    line_->Pull();
    // Pull may have found the line gone, so the port is checked again before taking.
    if (!PortOpen())
        return;
    // Both calls share one time: bytes fed by this poll show a silence of 0, so with a gap above 0
    // they can settle only on a later poll.
    const std::int64_t now = MonotonicMicros();
    Arrived(line_->Take(), now);
    Absorb(echo_.Settle(now));
}

LineMoments QtSerialComponent::Moments() const
{
    LineMoments moments = moments_;
    // The drain may end long after the write, so the backend is asked at each call.
    if (line_)
        moments.drained = line_->Drained();
    return moments;
}

QString QtSerialComponent::LineNote() const
{
    return line_ ? line_->Note() : QString();
}

std::int64_t QtSerialComponent::NetworkDelayMicros() const
{
    if (!network_ || !line_)
        return 0;
    // The connection time serves until a round trip is measured; then the larger one counts, so 20
    // ms for connecting and an average of 12 ms give 20 ms.
    return std::max(roundTrip_, line_->NetworkDelayMicros());
}

void QtSerialComponent::Lost()
{
    // Closing from inside the line's own notification is unsafe, so mark it
    // gone now and close on the next turn of the loop.
    vanished_ = true;
    // A second loss before the queued call has run must not queue another.
    if (!closeQueued_) {
        closeQueued_ = true;
        QMetaObject::invokeMethod(this, &QtSerialComponent::CloseVanished, Qt::QueuedConnection);
    }
}

void QtSerialComponent::CloseVanished()
{
    closeQueued_ = false;
    // Opening again before this turn clears vanished_, and the new line must then be left alone.
    if (!vanished_ || !line_)
        return;
    // A network backend marks itself closed before it reports the loss, so IsOpen alone would
    // suppress the signals below.
    const bool wasOpen = line_->IsOpen() || network_;
    line_->Close();
    if (!wasOpen)
        return;
    emit PortOpenChanged();
    emit Vanished();
}

bool QtSerialComponent::PortOpen() const
{
    return LineOpen() && !vanished_;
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

CommStatus QtSerialComponent::SetSettings(const QString& settings)
{
    const std::optional<LineSettings> parsed = ParseLineSettings(settings);
    if (!parsed)
        return CommStatus::Refused(TransportTexts::InvalidSettings(settings));
    // The settings are stored only after an open line has taken them, so lineSettings_, which also
    // sets the frame gap, keeps matching the line.
    if (PortOpen()) {
        const CommStatus applied = line_->Apply(*parsed);
        if (!applied.ok())
            return CommStatus::Refused(TransportTexts::SettingsNotAccepted(settings, applied.error));
    }
    lineSettings_ = *parsed;
    settingsText_ = settings;
    return CommStatus::Accepted();
}

CommStatus QtSerialComponent::SetPortOpen(bool open)
{
    // Comparing before and after keeps a failed opening, or closing a closed port, from signalling
    // a change.
    const bool wasOpen = PortOpen();
    const CommStatus status = open ? Open() : Close();
    if (PortOpen() != wasOpen)
        emit PortOpenChanged();
    return status;
}

CommStatus QtSerialComponent::Close()
{
    if (line_)
        line_->Close();
    // PortOpen would call a vanished line closed even while its device is still held.
    if (LineOpen())
        return CommStatus::Refused(TransportTexts::NotClosed());
    return CommStatus::Accepted();
}

CommStatus QtSerialComponent::Open()
{
    if (PortOpen())
        return CommStatus::Refused(TransportTexts::AlreadyOpen());
    // A vanished line may not have been closed yet; its device must be free before the new
    // attempt.
    if (line_)
        line_->Close();
    refusal_.clear();
    const auto explain = [this](QSerialPort::SerialPortError error, const QString& text) {
        if (explainer_)
            refusal_ = explainer_(portNumber_, error, text);
    };
    const PortDevice target = ResolvePort(portNumber_, appFolder_);
    // A fault in ports.set does not prevent opening; its note is only added to a refusal.
    const QString note = target.problem ? TransportTexts::PortsSetNote(target.problem->Message()) : QString();
    if (target.device.isEmpty()) {
        explain(QSerialPort::DeviceNotFoundError, {});
        return CommStatus::Refused(TransportTexts::NoDevice(portNumber_) + note);
    }
    const ParsedLineAddress address = ParseLineAddress(target.device);
    if (!address.address) {
        refusal_ = address.error;
        return CommStatus::Refused(address.error + note);
    }
    device_ = target.device;
    network_ = address.address->Network();
    LineBackend::Events events{[this] {
                                   if (PortOpen())
                                       Arrived(line_->Take(), MonotonicMicros());
                               },
                               [this] { Lost(); }};
    line_ = MakeLineBackend(*address.address, std::move(events), explain);
    // Cleared before opening, so that a loss reported while opening is kept.
    vanished_ = false;
    inbox_.clear();
    echo_.Reset();
    const CommStatus opened = line_->Open(lineSettings_);
    if (!opened.ok()) {
        if (network_)
            refusal_ = opened.error;
        return CommStatus::Refused(opened.error + note);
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

CommStatus QtSerialComponent::SetInBufferCount(int count)
{
    if (count != 0)
        return CommStatus::Refused(TransportTexts::OnlyZero());
    // A closed port has nothing to empty, so this succeeds and leaves the last moments readable.
    if (!PortOpen())
        return CommStatus::Accepted();
    // What is thrown away is kept for the diagnostics: a late reply of the
    // exchange before.
    TakeWhatArrived();
    // Held bytes arrived after those in the inbox, so appending them keeps the order of arrival.
    QByteArray discarded = std::exchange(inbox_, {}) + echo_.Reset();
    moments_ = LineMoments{};
    moments_.discardedAt = MonotonicMicros();
    moments_.discarded = std::move(discarded);
    return line_->DiscardInput();
}

// A network line whose peer ended the connection in the middle of a reply
// still hands over what came before: the exchange judges it short.
bool QtSerialComponent::HoldsLastBytes() const
{
    return network_ && vanished_ && !inbox_.isEmpty();
}

CommValue<int> QtSerialComponent::InBufferCount()
{
    // Polling may itself reveal that the line is gone, so the port is checked afterwards.
    TakeWhatArrived();
    if (!PortOpen() && !HoldsLastBytes())
        return {0, NotOpen().error};
    return {static_cast<int>(inbox_.size()), {}};
}

CommStatus QtSerialComponent::SetOutBufferCount(int count)
{
    if (count != 0)
        return CommStatus::Refused(TransportTexts::OnlyZero());
    if (!PortOpen())
        return CommStatus::Accepted();
    return line_->DiscardOutput();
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
    // The filter must know the request before its first echoed byte can arrive.
    echo_.Sent(bytes, FrameGapMicros(lineSettings_.baudRate));
    const CommStatus written = line_->Write(bytes);
    if (!written.ok())
        return written;
    moments_.written = MonotonicMicros();
    line_->WatchDrain();
    // Asks Absorb for one sample on a network line; on a local line the flag stays set and nothing
    // is measured.
    roundTripSampled_ = !network_;
    return CommStatus::Accepted();
}

CommValue<QByteArray> QtSerialComponent::Input()
{
    TakeWhatArrived();
    if (!PortOpen() && !HoldsLastBytes())
        return {{}, NotOpen().error};
    // With a length of 5 and 12 bytes buffered, 5 are handed over and 7 stay for the next call; a
    // length of 0 empties the buffer.
    if (inputLen_ > 0) {
        QByteArray part = inbox_.left(inputLen_);
        inbox_.remove(0, part.size());
        return {part, {}};
    }
    return {std::exchange(inbox_, {}), {}};
}
