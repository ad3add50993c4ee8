#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>

// One message waiting in the outbox: what is published and when it was made.
struct OutboxEntry {
    std::uint64_t seq = 0;
    std::int64_t createdMs = 0; // milliseconds since the epoch
    bool retained = false;
    QString topic;
    QByteArray payload;
};

// An outbox segment is a run of frames: "VXO1", the body's length and its
// CRC-32 (both 32-bit little endian), then the body: seq (64-bit), created
// (64-bit), retained (8-bit), the topic's length (16-bit), the topic, the
// payload. A kill mid-write leaves a torn tail and a bad sector a damaged
// stretch: each is named with how many bytes were passed over, and reading
// goes on at the next whole frame whose check value holds.
inline constexpr int OutboxFrameHead = 12;
inline constexpr int OutboxMaxBody = 1 << 20;

QByteArray EncodeOutboxFrame(const OutboxEntry& entry);

struct OutboxFrame {
    OutboxEntry entry;
    qint64 end = 0; // offset just past the frame
};

// Bytes passed over: a torn or corrupt frame up to the next good one.
struct OutboxDamage {
    qint64 at = 0;
    qint64 skipped = 0;
    bool operator==(const OutboxDamage&) const = default;
};

struct OutboxRead {
    QList<OutboxFrame> frames;
    qint64 end = 0; // where the next read starts: past the last frame or stretch passed over
    QList<OutboxDamage> damage;
};

// Up to maxFrames whole frames of bytes from offset from on; bytes may end
// anywhere, a frame cut short at the end of bytes is torn only if atEnd.
OutboxRead DecodeOutboxFrames(const QByteArray& bytes, qint64 from, int maxFrames, bool atEnd);

std::uint32_t Crc32(QByteArrayView bytes);
