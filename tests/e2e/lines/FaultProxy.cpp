/*
 * Relays TCP connections to a server on a local port and spoils the replies on demand. The relay
 * object, its listening socket and both sockets of a connection live on one worker thread, whose
 * event loop drives them. The owner reaches them through two atomics, the mode and the connection
 * count, and through calls queued to that thread. Requests are forwarded in every mode; the mode
 * is read for each piece of a reply, so a change also affects connections already open.
 */
#include "FaultProxy.h"

#include <QHostAddress>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class FaultProxy::Relay : public QObject {
public:
    Relay(int upstreamPort, std::atomic<Mode>& mode, std::atomic<int>& accepted)
        : upstreamPort_(upstreamPort), mode_(mode), accepted_(accepted)
    {
    }

    int Listen()
    {
        server_ = new QTcpServer(this);
        connect(server_, &QTcpServer::newConnection, this, &Relay::Take);
        return server_->listen(QHostAddress::LocalHost, 0) ? server_->serverPort() : 0;
    }

private:
    void Take()
    {
        while (QTcpSocket* client = server_->nextPendingConnection()) {
            ++accepted_;
            // Being a child of the client socket, it is deleted along with it.
            auto* upstream = new QTcpSocket(client);
            upstream->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(upstreamPort_));
            // Counts the reply bytes of this connection, not of a single reply, and is shared by
            // all calls of the lambda below.
            auto passed = std::make_shared<int>(0);
            connect(client, &QTcpSocket::readyRead, client,
                    [client, upstream] { upstream->write(client->readAll()); });
            connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream, passed] {
                QByteArray bytes = upstream->readAll();
                switch (mode_.load()) {
                case Mode::Pass:
                    client->write(bytes);
                    break;
                case Mode::Silent:
                    break;
                case Mode::CloseMidReply:
                case Mode::ResetMidReply:
                    // With pieces of 3 and 3 bytes, the first passes whole, the second is cut to 2
                    // bytes, and the count of 6 then ends the connection.
                    client->write(bytes.left(BytesBeforeReset - *passed));
                    *passed += static_cast<int>(bytes.size());
                    if (*passed < BytesBeforeReset)
                        break;
                    // An abort discards what the socket still buffers, so the bytes are handed to
                    // the system first.
                    client->flush();
                    if (mode_ == Mode::ResetMidReply)
                        client->abort();
                    else
                        client->disconnectFromHost();
                    break;
                case Mode::Slow: {
                    QPointer<QTcpSocket> to(client);
                    QTimer::singleShot(SlowMs, client, [to, bytes] {
                        if (to)
                            to->write(bytes);
                    });
                    break;
                }
                }
            });
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        }
    }

    int upstreamPort_;
    std::atomic<Mode>& mode_;
    std::atomic<int>& accepted_;
    QTcpServer* server_ = nullptr;
};

FaultProxy::FaultProxy(int upstreamPort)
{
    relay_ = std::make_unique<Relay>(upstreamPort, mode_, accepted_);
    // The move comes before the queued call below, so that Listen() creates the server on the
    // worker thread.
    relay_->moveToThread(&thread_);
    thread_.start();
    QSemaphore listening;
    QMetaObject::invokeMethod(relay_.get(), [this, &listening] {
        port_ = relay_->Listen();
        listening.release();
    });
    // Until this returns, the lambda may still use the local semaphore; afterwards port_ is set,
    // or 0 if listening failed.
    listening.acquire();
}

FaultProxy::~FaultProxy()
{
    // The sockets have to be deleted on their own thread while its event loop still runs, hence
    // before quit().
    QMetaObject::invokeMethod(
        relay_.get(), [this] { delete relay_.release(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}
