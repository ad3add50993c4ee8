// The outbox's segment reader. Input: a segment file's bytes. A torn or
// corrupt frame ends the reading where it starts, nothing past the bytes is
// read, every frame read encodes back to exactly its bytes, and reading the
// bytes in two pieces gives the same frames.

#include "Check.h"

#include "telemetry/OutboxFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const OutboxRead read = DecodeOutboxFrames(bytes, 0, 1 << 20, true);
    qint64 at = 0;
    for (const OutboxFrame& frame : read.frames) {
        VX_CHECK(frame.end > at && frame.end <= bytes.size());
        VX_CHECK(EncodeOutboxFrame(frame.entry) == bytes.mid(at, frame.end - at));
        at = frame.end;
    }
    VX_CHECK(read.end == at);
    VX_CHECK(read.damagedAt ? *read.damagedAt == read.end : read.end == bytes.size());

    // The first piece may end inside a frame: that one waits for the rest.
    const qsizetype cut = bytes.isEmpty() ? 0 : data[0] % (bytes.size() + 1);
    const OutboxRead head = DecodeOutboxFrames(bytes.left(cut), 0, 1 << 20, false);
    VX_CHECK(head.frames.size() <= read.frames.size());
    const OutboxRead tail = DecodeOutboxFrames(bytes, head.end, 1 << 20, true);
    VX_CHECK(head.frames.size() + tail.frames.size() == read.frames.size());
    VX_CHECK(tail.end == read.end && tail.damagedAt == read.damagedAt);
    return 0;
}
