#pragma once

#include "transport/LineAddress.h"
#include "transport/LineBackend.h"
#include "transport/StreamFraming.h"

#include <QObject>
#include <QTcpSocket>

#include <memory>

// Why a connection to host:port could not be made, in the operator's words.
QString ConnectRefusal(QAbstractSocket::SocketError error, const QString& host, std::uint16_t port,
                       const QString& reason);

// A line on the network: a serial server or a Modbus TCP gateway, reached
// over one TCP connection; the framing says what travels on it.
class NetworkBackend : public QObject, public LineBackend {
    Q_OBJECT

public:
    // How long opening waits for the peer to take the connection.
    static constexpr int ConnectMs = 3000;

    NetworkBackend(LineAddress address, Events events, std::unique_ptr<StreamFraming> framing);

    CommStatus Open(const LineSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return connected_; }
    CommStatus Apply(const LineSettings& settings) override;
    CommStatus Write(const QByteArray& frame) override;
    void Pull() override;
    QByteArray Take() override;
    CommStatus DiscardInput() override;
    CommStatus DiscardOutput() override { return CommStatus::Accepted(); }
    std::optional<std::int64_t> Drained() const override { return drained_; }
    QString Note() const override { return framing_->Note(); }
    std::int64_t NetworkDelayMicros() const override { return connectMicros_; }

private:
    QString Peer() const;
    void Lost();
    bool Send(const QByteArray& bytes);

    LineAddress address_;
    Events events_;
    std::unique_ptr<StreamFraming> framing_;
    QTcpSocket socket_;
    bool connected_ = false;
    std::int64_t connectMicros_ = 0;
    std::optional<std::int64_t> drained_;
};
