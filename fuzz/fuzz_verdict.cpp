// The reply verdict: flags, request length, request, reply. The flags mend
// what random bytes rarely get right (the check value, station and function
// byte) so that every verdict is reached, and each input is judged against a
// model written from the rules on its own.

#include "Check.h"

#include "codec/Crc16.h"
#include "diagnostics/LineMonitor.h"
#include "diagnostics/TrafficCsv.h"
#include "diagnostics/Verdict.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

enum Flags : std::uint8_t {
    CopyStation = 1,  // reply byte 0 <- request byte 0
    CopyFunction = 2, // reply byte 1 <- request byte 1 (with the high bit when MarkException)
    MarkException = 4,
    MendCheck = 8, // the check value of the frame the model expects
};

int U(const QByteArray& b, int i)
{
    return static_cast<std::uint8_t>(b[i]);
}

// The frame a reply is judged as: 5 bytes for an exception reply, the length
// the request's function calls for, or everything that arrived (at least 4).
int ModelFrame(const QByteArray& request, const QByteArray& reply)
{
    const int n = static_cast<int>(reply.size());
    const int function = request.size() >= 2 ? U(request, 1) : 0;
    if (function <= 127 && n >= 2 && U(reply, 1) >= 128)
        return 5;
    if (request.size() >= 2 && (function == 5 || function == 6 || function == 15 || function == 16))
        return 8;
    if (request.size() >= 6 && function >= 1 && function <= 4) {
        const int count = 256 * U(request, 4) + U(request, 5);
        return function <= 2 ? 5 + count / 8 + (count % 8 != 0 ? 1 : 0) : 5 + 2 * count;
    }
    return n > 4 ? n : 4;
}

Verdict Model(const QByteArray& request, const QByteArray& reply)
{
    Verdict v;
    v.received = static_cast<int>(reply.size());
    if (v.received == 0)
        return v;
    const int frame = ModelFrame(request, reply);
    v.expected = frame;
    const int station = request.size() >= 1 ? U(request, 0) : 0;
    const int function = request.size() >= 2 ? U(request, 1) : 0;
    if (v.received < frame) {
        v.kind = VerdictKind::Short;
        return v;
    }
    // The codec's own routine: frames here stay far below its 16-bit index.
    const std::uint16_t crc = Crc16Value(reply, static_cast<std::int16_t>(frame - 3));
    if (U(reply, frame - 2) + 256 * U(reply, frame - 1) != crc) {
        v.kind = VerdictKind::BadCheckValue;
        return v;
    }
    if (U(reply, 0) != station) {
        v.kind = VerdictKind::OtherStation;
        v.station = static_cast<std::uint8_t>(U(reply, 0));
        return v;
    }
    const bool isException = frame == 5 && function <= 127 && U(reply, 1) >= 128;
    const int replyFunction = isException ? U(reply, 1) - 128 : U(reply, 1);
    if (replyFunction != function) {
        v.kind = VerdictKind::OtherFunction;
        v.function = static_cast<std::uint8_t>(U(reply, 1));
        return v;
    }
    if (isException) {
        v.kind = VerdictKind::Exception;
        v.exception = static_cast<std::uint8_t>(U(reply, 2));
        return v;
    }
    v.kind = v.received > frame ? VerdictKind::ExtraBytes : VerdictKind::Good;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The model's check routine takes a 16-bit index.
    if (size < 2 || size > 30000)
        return 0;
    const std::uint8_t flags = data[0];
    const std::size_t requestLength = std::min<std::size_t>(data[1], size - 2);
    const QByteArray request(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(requestLength));
    QByteArray reply(reinterpret_cast<const char*>(data + 2 + requestLength),
                     static_cast<qsizetype>(size - 2 - requestLength));

    if ((flags & CopyStation) && !reply.isEmpty() && !request.isEmpty())
        reply[0] = request[0];
    if ((flags & CopyFunction) && reply.size() >= 2 && request.size() >= 2)
        reply[1] = static_cast<char>(U(request, 1) | ((flags & MarkException) ? 0x80 : 0));
    if ((flags & MendCheck) && !reply.isEmpty()) {
        const int frame = ModelFrame(request, reply);
        if (frame <= reply.size()) {
            const std::uint16_t crc = Crc16Value(reply, static_cast<std::int16_t>(frame - 3));
            reply[frame - 2] = static_cast<char>(crc & 0xFF);
            reply[frame - 1] = static_cast<char>(crc >> 8);
        }
    }

    const Verdict judged = JudgeReply(request, reply);
    VX_CHECK(judged == Model(request, reply));
    VX_CHECK(!DescribeVerdict(judged).isEmpty());

    // The same bytes split at the end of the wait: whole only with the rest,
    // a good frame is late; anything else is judged as the whole.
    const qsizetype split = reply.size() / 2;
    const Verdict late = JudgeLateReply(request, reply.left(split), reply.mid(split));
    if (judged.kind == VerdictKind::Good && split < reply.size())
        VX_CHECK(late.kind == VerdictKind::Late && late.received == judged.received);
    else
        VX_CHECK(late == judged);

    // Counted once, in one counter; its frames kept, within the ring's capacity.
    LineMonitor monitor(3);
    const ExchangeRecord record =
        BuildRecord(ExchangeKind::MeasurementPoll, request, reply, {}, {}, {}, reply.left(flags >> 4));
    VX_CHECK(record.verdict == judged);
    for (int round = 0; round < 2; ++round)
        monitor.Record(record);
    const LineCounters& c = monitor.Counters();
    VX_CHECK(c.requests == 2);
    VX_CHECK(c.good + c.noReply + c.checkErrors + c.exceptions + c.incomplete + c.late + c.other == 2);
    VX_CHECK(c.discardedBytes == 2 * static_cast<std::uint64_t>(record.discarded.size()));
    const std::size_t rowsPerExchange = (record.discarded.isEmpty() ? 0 : 1) + (reply.isEmpty() ? 1 : 2);
    VX_CHECK(monitor.Traffic().Size() == std::min<std::size_t>(3, 2 * rowsPerExchange));
    const TrafficFrame& last = monitor.Traffic().At(monitor.Traffic().Next() - 1);
    VX_CHECK(last.IsFault() == IsFault(judged));
    const QByteArray row = TrafficCsvRow(last);
    VX_CHECK(row.endsWith("\r\n") && row.count('\n') == 1);
    return 0;
}
