/*
 * Stands between the bytes read and the reply. Sent arms it with a request, Feed holds input back
 * while it still matches that request, and a mismatch, a full match or silence seen by Settle lets
 * go of what is not echo. A release also clears the request, so later bytes pass straight through
 * until the next Sent. What was learned about echoing outlives requests and Reset.
 */
#include "transport/EchoFilter.h"

#include <utility>

namespace {

bool ReplyMayEqualRequest(const QByteArray& request)
{
    if (request.size() < 2)
        return false;
    const auto function = static_cast<std::uint8_t>(request[1]);
    return function == 5 || function == 6 || function == 8;
}

} // namespace

void EchoFilter::Sent(const QByteArray& request, std::int64_t gapMicros)
{
    request_ = request;
    held_.clear();
    gapMicros_ = gapMicros;
}

EchoFilter::Released EchoFilter::ReleaseHeld()
{
    // heldFirst_ means something only while bytes are held, so an empty release carries no time.
    Released released{std::exchange(held_, {}), heldFirst_};
    request_.clear();
    if (released.bytes.isEmpty())
        released.firstAt.reset();
    return released;
}

EchoFilter::Released EchoFilter::Feed(const QByteArray& bytes, std::int64_t at)
{
    if (bytes.isEmpty())
        return {};
    if (request_.isEmpty())
        return {bytes, at};
    if (held_.isEmpty())
        heldFirst_ = at;
    heldLast_ = at;
    held_ += bytes;
    if (held_.size() < request_.size()) {
        if (request_.startsWith(held_))
            return {};
        echoing_ = false; // the reply came without the request before it
        return ReleaseHeld();
    }
    if (!held_.startsWith(request_)) {
        echoing_ = false;
        return ReleaseHeld();
    }
    // Until the line is known to echo, a full match with function 6 is handed on as the reply,
    // while one with function 3 proves the echo.
    if (!echoing_ && ReplyMayEqualRequest(request_))
        return ReleaseHeld();
    echoing_ = true;
    held_.remove(0, request_.size());
    // Only the latest chunk can reach past the echo: with an 8-byte request, 5 bytes held and 6
    // arriving now, the 3 left over came at this time.
    heldFirst_ = at;
    Released released = ReleaseHeld();
    released.echoDropped = true;
    return released;
}

EchoFilter::Released EchoFilter::Settle(std::int64_t now)
{
    if (held_.isEmpty() || now - heldLast_ < gapMicros_)
        return {};
    return ReleaseHeld();
}

QByteArray EchoFilter::Reset()
{
    request_.clear();
    return std::exchange(held_, {});
}
