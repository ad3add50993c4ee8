// The outbox's segment reader. Input: a segment file's bytes. Frames and the
// stretches passed over as damaged tile the bytes without a gap or an
// overlap, nothing past the bytes is read, every frame read encodes back to
// exactly its bytes, and reading the bytes in two pieces gives the same frames
// and passes over as many bytes.

#include "Check.h"

#include "telemetry/OutboxFile.h"

#include <cstddef>
#include <cstdint>

namespace {

qint64 Skipped(const OutboxRead& read)
{
    qint64 skipped = 0;
    for (const OutboxDamage& damage : read.damage)
        skipped += damage.skipped;
    return skipped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const OutboxRead read = DecodeOutboxFrames(bytes, 0, 1 << 20, true);
    qint64 at = 0;
    qsizetype damage = 0;
    for (const OutboxFrame& frame : read.frames) {
        while (damage < read.damage.size() && read.damage[damage].at == at) {
            VX_CHECK(read.damage[damage].skipped > 0);
            at += read.damage[damage++].skipped;
        }
        VX_CHECK(frame.end > at && frame.end <= bytes.size());
        VX_CHECK(EncodeOutboxFrame(frame.entry) == bytes.mid(at, frame.end - at));
        at = frame.end;
    }
    while (damage < read.damage.size() && read.damage[damage].at == at)
        at += read.damage[damage++].skipped;
    VX_CHECK(damage == read.damage.size());
    VX_CHECK(read.end == at && at == bytes.size());

    // The first piece may end inside a frame: that one waits for the rest.
    const qsizetype cut = bytes.isEmpty() ? 0 : data[0] % (bytes.size() + 1);
    const OutboxRead head = DecodeOutboxFrames(bytes.left(cut), 0, 1 << 20, false);
    VX_CHECK(head.end <= cut);
    const OutboxRead tail = DecodeOutboxFrames(bytes, head.end, 1 << 20, true);
    VX_CHECK(head.frames.size() + tail.frames.size() == read.frames.size());
    for (qsizetype i = 0; i < read.frames.size(); ++i) {
        const OutboxFrame& piece = i < head.frames.size() ? head.frames[i] : tail.frames[i - head.frames.size()];
        VX_CHECK(piece.end == read.frames[i].end);
    }
    VX_CHECK(tail.end == read.end && Skipped(head) + Skipped(tail) == Skipped(read));
    return 0;
}
