/*
 * Carries a line over one TCP socket, with a framing object translating both ways. Frames and
 * settings pass through the framing into Send; arriving bytes wait in the socket until Take runs
 * them through the framing, whose answer, if it has one, goes straight back out. A broken
 * connection ends in Lost, whichever socket signal tells of it.
 */
#include "transport/NetworkBackend.h"

#include "shared/MonotonicClock.h"
#include "texts/TransportTexts.h"

#include <utility>

namespace {

// Keeps Pull from looping on for as long as a busy peer keeps sending.
constexpr int MaxReadRounds = 64;

} // namespace

NetworkBackend::NetworkBackend(LineAddress address, Events events, std::unique_ptr<StreamFraming> framing)
    : address_(std::move(address)), events_(std::move(events)), framing_(std::move(framing))
{
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { events_.arrived(); });
    // The signal also comes after part of the data, so the time counts only once Qt's buffer is
    // empty. It marks the handover to the system, not the arrival at the peer.
    connect(&socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (socket_.bytesToWrite() == 0)
            drained_ = MonotonicMicros();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, &NetworkBackend::Lost);
    // A wait that runs out, such as Pull's wait of 0 ms with nothing there, may report a timeout
    // on a healthy connection.
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::SocketTimeoutError)
            Lost();
    });
}

QString ConnectRefusal(QAbstractSocket::SocketError error, const QString& host, std::uint16_t port,
                       const QString& reason)
{
    const QString peer = QStringLiteral("%1:%2").arg(host).arg(port);
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return TransportTexts::ConnectionRefused(peer);
    case QAbstractSocket::HostNotFoundError:
        return TransportTexts::HostUnknown(host);
    case QAbstractSocket::SocketTimeoutError:
        return TransportTexts::ConnectTimedOut(peer, NetworkBackend::ConnectMs / 1000);
    default:
        return TransportTexts::ConnectFailed(peer, reason);
    }
}

QString NetworkBackend::Peer() const
{
    return QStringLiteral("%1:%2").arg(address_.host).arg(address_.port);
}

// The peer ended the connection or it broke: as a device that went away.
void NetworkBackend::Lost()
{
    // One break can raise both an error and a disconnect; only the first may be reported.
    if (!connected_)
        return;
    connected_ = false;
    events_.lost();
}

CommStatus NetworkBackend::Open(const LineSettings& settings)
{
    // Leftovers of an earlier connection must not mix with the new stream.
    socket_.abort();
    framing_->Discard();
    const std::int64_t start = MonotonicMicros();
    socket_.connectToHost(address_.host, address_.port);
    if (!socket_.waitForConnected(ConnectMs)) {
        // The reason is read before abort, which may clear it.
        const QString why =
            ConnectRefusal(socket_.error(), address_.host, address_.port, socket_.errorString());
        socket_.abort();
        return CommStatus::Refused(why);
    }
    connectMicros_ = MonotonicMicros() - start;
    // Turns off Nagle's algorithm, so that a short request is not kept back to be joined with
    // later data.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connected_ = true;
    if (!Send(framing_->SettingsOut(settings)))
        return CommStatus::Refused(TransportTexts::ConnectionLost(Peer()));
    return CommStatus::Accepted();
}

void NetworkBackend::Close()
{
    // Cleared before abort, so that the disconnect it causes is not taken for a loss.
    connected_ = false;
    socket_.abort();
}

bool NetworkBackend::Send(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return true;
    if (socket_.write(bytes) != bytes.size())
        return false;
    // write only fills Qt's buffer; flush passes on what the system will take without waiting for
    // the event loop.
    socket_.flush();
    return true;
}

CommStatus NetworkBackend::Apply(const LineSettings& settings)
{
    if (!Send(framing_->SettingsOut(settings)))
        return CommStatus::Refused(socket_.errorString());
    return CommStatus::Accepted();
}

CommStatus NetworkBackend::Write(const QByteArray& frame)
{
    // Reset before sending, because flush may already report this frame as written and a later
    // reset would erase that time.
    drained_.reset();
    const QByteArray bytes = framing_->Out(frame);
    if (bytes.isEmpty() || !Send(bytes))
        return CommStatus::Refused(bytes.isEmpty() ? TransportTexts::InvalidFrame() : socket_.errorString());
    return CommStatus::Accepted();
}

void NetworkBackend::Pull()
{
    // Signals raised by the wait may run Lost, so the connection is checked again each round.
    for (int round = 0; round < MaxReadRounds && connected_; ++round) {
        if (!socket_.waitForReadyRead(0))
            break;
    }
}

QByteArray NetworkBackend::Take()
{
    QByteArray answer;
    const QByteArray rtu = framing_->In(socket_.readAll(), answer);
    Send(answer);
    return rtu;
}

CommStatus NetworkBackend::DiscardInput()
{
    // The component takes the socket's bytes first; what is left to drop is the framing's
    // unfinished message.
    framing_->Discard();
    return CommStatus::Accepted();
}
