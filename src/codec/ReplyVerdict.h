#pragma once

#include <QByteArray>

#include <cstdint>

// What became of one request, judged from the request and the bytes that
// arrived for it. This stands beside the decoding, which still reads replies
// by byte position whatever the verdict says.
enum class VerdictKind : std::uint8_t {
    Good,
    NoReply,
    Short,         // fewer bytes than the frame: received of expected
    BadCheckValue, // the frame's check value does not match its bytes
    OtherStation,  // a good frame from another station
    OtherFunction, // a good frame with another function code
    Exception,     // an exception reply: function code with the high bit set
    ExtraBytes,    // a good frame followed by more bytes
    Late,          // a good frame that came whole only after the wait
};

struct Verdict {
    VerdictKind kind = VerdictKind::NoReply;
    int received = 0;           // bytes that arrived
    int expected = 0;           // length of the frame they were judged as; 0 for no reply
    std::uint8_t station = 0;   // OtherStation: the station byte of the reply
    std::uint8_t function = 0;  // OtherFunction: the reply's function code
    std::uint8_t exception = 0; // Exception: its code

    bool operator==(const Verdict&) const = default;
};

// The verdict of a reply. A reply whose function byte has the high bit set
// is an exception frame of 5 bytes. Otherwise the frame is as long as the
// request calls for, or for a function of unknown layout everything that
// arrived (at least the 4 bytes of the smallest frame). The checks go in
// this order: nothing arrived, fewer bytes than the frame, its check value,
// its station, its function, the exception, bytes beyond the frame.
Verdict JudgeReply(const QByteArray& request, const QByteArray& reply);

// The verdict of a reply that had not come whole by the end of the wait,
// with the bytes that came after it until the line fell quiet: a frame
// complete only with them is late; anything else is judged as it stands.
Verdict JudgeLateReply(const QByteArray& request, const QByteArray& reply, const QByteArray& late);

// Whether the verdict counts as a fault of the line.
inline bool IsFault(const Verdict& verdict)
{
    return verdict.kind != VerdictKind::Good;
}

// Whether the reply had come whole: nothing more is to be listened for.
inline bool IsComplete(const Verdict& verdict)
{
    return verdict.kind != VerdictKind::NoReply && verdict.kind != VerdictKind::Short;
}
