#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A relay on 127.0.0.1 in front of a serial server, on a thread of its own,
// that can misbehave as a network does.
class FaultProxy {
public:
    enum class Mode {
        Pass,          // relays both ways
        Silent,        // takes the requests, never answers, keeps the connection
        CloseMidReply, // passes the first bytes of a reply, then closes the connection
        ResetMidReply, // passes the first bytes of a reply, then resets the connection
        Slow,          // holds each piece of a reply back for SlowMs
    };
    static constexpr int SlowMs = 150;
    static constexpr int BytesBeforeReset = 5;

    explicit FaultProxy(int upstreamPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int Port() const { return port_; }
    void SetMode(Mode mode) { mode_ = mode; }
    // Connections taken so far.
    int Accepted() const { return accepted_; }

private:
    class Relay;
    QThread thread_;
    std::unique_ptr<Relay> relay_;
    std::atomic<Mode> mode_{Mode::Pass};
    std::atomic<int> accepted_{0};
    int port_ = 0;
};
