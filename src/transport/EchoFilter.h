#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// Tells a half-duplex adapter's echo of the request apart from the reply.
// Bytes that may still be the echo (the request's first bytes so far) are
// held; once the whole request has come back first it is dropped and the
// line counts as echoing. A reply that may equal its request (functions 5,
// 6 and 8) is taken as the echo only on a line already known to echo.
// The echo comes as one unbroken frame: held bytes followed by silence for
// the frame gap are the reply's.
class EchoFilter {
public:
    struct Released {
        QByteArray bytes;
        std::optional<std::int64_t> firstAt; // when the first of them arrived
        bool echoDropped = false;            // the request came back before them
    };

    void Sent(const QByteArray& request, std::int64_t gapMicros);
    Released Feed(const QByteArray& bytes, std::int64_t at);
    // Held bytes that fell quiet for the gap, by now.
    Released Settle(std::int64_t now);
    // Forgets the request and hands over what was held, as a discard takes it.
    QByteArray Reset();
    bool Echoing() const { return echoing_; }

private:
    Released ReleaseHeld();

    QByteArray request_;
    QByteArray held_;
    std::int64_t gapMicros_ = 0;
    std::int64_t heldFirst_ = 0;
    std::int64_t heldLast_ = 0;
    bool echoing_ = false;
};
