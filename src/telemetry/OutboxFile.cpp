/*
 * Turns outbox entries into self-checking frames and finds them again in bytes that may be torn or
 * damaged. EncodeOutboxFrame builds the body first, since the head in front of it carries its
 * length and check value. DecodeOutboxFrames walks on from an offset, asks FrameAt at each
 * position and, where no frame holds, searches byte by byte for the next one. Encoder and FrameAt
 * share the layout through fixed offsets, so a change to one needs the same change in the other.
 */
#include "telemetry/OutboxFile.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

constexpr char Magic[] = "VXO1";
// Seq, created, retained and topic length come to 19 bytes: the smallest body, with an empty topic
// and payload.
constexpr int BodyFixed = 8 + 8 + 1 + 2;

std::array<std::uint32_t, 256> CrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

template <typename T>
void Put(QByteArray& out, T v)
{
    char bytes[sizeof(T)];
    qToLittleEndian(v, bytes);
    out.append(bytes, sizeof(T));
}

template <typename T>
T Get(const char* p)
{
    return qFromLittleEndian<T>(p);
}

} // namespace

std::uint32_t Crc32(QByteArrayView bytes)
{
    // Built at the first call and shared from then on. For the nine characters 123456789 the
    // result is 0xCBF43926, a quick test after a change here.
    static const std::array<std::uint32_t, 256> table = CrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

QByteArray EncodeOutboxFrame(const OutboxEntry& entry)
{
    const QByteArray topic = entry.topic.toUtf8();
    QByteArray body;
    body.reserve(BodyFixed + topic.size() + entry.payload.size());
    Put<std::uint64_t>(body, entry.seq);
    Put<std::int64_t>(body, entry.createdMs);
    Put<std::uint8_t>(body, entry.retained ? 1 : 0);
    Put<std::uint16_t>(body, static_cast<std::uint16_t>(topic.size()));
    body += topic;
    body += entry.payload;
    // Four bytes, so that the string's closing zero stays out of the frame.
    QByteArray frame(Magic, 4);
    Put<std::uint32_t>(frame, static_cast<std::uint32_t>(body.size()));
    Put<std::uint32_t>(frame, Crc32(body));
    return frame + body;
}

namespace {

enum class Found { Frame, Incomplete, Bad };

// The bytes a search for the next good frame may check: bytes made to look
// like heads of long frames cannot make the reading hang.
constexpr qint64 SearchBudget = qint64(64) << 20;

// The frame at at, if one starts there whole and checked; checked grows by
// the bytes whose check value was worked out.
Found FrameAt(const QByteArray& bytes, qint64 at, OutboxFrame& frame, qint64& checked)
{
    const qint64 left = bytes.size() - at;
    const char* p = bytes.constData() + at;
    // A tail of VX may be the start of a frame, while VA cannot be one.
    if (left < 4)
        return std::memcmp(p, Magic, std::size_t(left)) == 0 ? Found::Incomplete : Found::Bad;
    if (std::memcmp(p, Magic, 4) != 0)
        return Found::Bad;
    if (left < OutboxFrameHead)
        return Found::Incomplete;
    const std::uint32_t length = Get<std::uint32_t>(p + 4);
    // Tested before the wait for more bytes: a damaged length of, say, 3 GB would otherwise pass
    // as a frame still to come and hold up the reading.
    if (length < BodyFixed || length > OutboxMaxBody)
        return Found::Bad;
    if (left < OutboxFrameHead + qint64(length))
        return Found::Incomplete;
    const char* body = p + OutboxFrameHead;
    const std::uint16_t topicLength = Get<std::uint16_t>(body + 17);
    if (BodyFixed + topicLength > qint64(length))
        return Found::Bad;
    checked += length;
    if (Crc32(QByteArrayView(body, length)) != Get<std::uint32_t>(p + 8))
        return Found::Bad;
    const QByteArray topic(body + BodyFixed, topicLength);
    const QString topicText = QString::fromUtf8(topic);
    // Only what EncodeOutboxFrame writes: a retained flag of 0 or 1, a topic in UTF-8.
    if (static_cast<std::uint8_t>(body[16]) > 1 || topicText.toUtf8() != topic)
        return Found::Bad;
    frame.entry.seq = Get<std::uint64_t>(body);
    frame.entry.createdMs = Get<std::int64_t>(body + 8);
    frame.entry.retained = body[16] != 0;
    frame.entry.topic = topicText;
    frame.entry.payload = QByteArray(body + BodyFixed + topicLength, length - BodyFixed - topicLength);
    // A frame at 100 with a body of 50 bytes ends at 162.
    frame.end = at + OutboxFrameHead + length;
    return Found::Frame;
}

} // namespace

OutboxRead DecodeOutboxFrames(const QByteArray& bytes, qint64 from, int maxFrames, bool atEnd)
{
    OutboxRead read;
    read.end = from;
    qint64 at = from;
    while (read.frames.size() < maxFrames && at < bytes.size()) {
        OutboxFrame frame;
        qint64 checked = 0;
        const Found found = FrameAt(bytes, at, frame, checked);
        if (found == Found::Frame) {
            at = frame.end;
            read.end = at;
            read.frames << frame;
            continue;
        }
        // read.end stays at the start of the cut frame, so that a caller can go on from there with
        // more bytes.
        if (found == Found::Incomplete && !atEnd)
            break;
        // Passed over up to the next frame that starts whole and checked, or
        // one that may yet be whole once more bytes are read.
        qint64 next = at + 1;
        for (checked = 0; next < bytes.size(); ++next) {
            if (checked > SearchBudget) {
                // Budget spent: the rest of bytes is given up as one damaged stretch.
                next = bytes.size();
                break;
            }
            if (bytes[next] != Magic[0])
                continue;
            OutboxFrame candidate;
            const Found there = FrameAt(bytes, next, candidate, checked);
            if (there == Found::Frame || (there == Found::Incomplete && !atEnd))
                break;
        }
        // Damage at 40 with the next good frame at 75 is noted as 35 bytes from 40; with none
        // found, it runs to the end of bytes.
        read.damage << OutboxDamage{at, next - at};
        at = next;
        read.end = at;
    }
    return read;
}
