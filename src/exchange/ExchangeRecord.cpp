/*
 * Turns the bytes and moments of one exchange into the value its consumers read. Station, function
 * and first register come from the request alone, while the verdict weighs request, reply and late
 * bytes together. Sequence number and end keep their defaults until ExchangeRecords::Publish sets
 * them.
 */
#include "exchange/ExchangeRecord.h"

#include "codec/Frames.h"

ExchangeRecord BuildRecord(ExchangeKind kind, const QByteArray& request, const QByteArray& reply,
                           const QByteArray& late, const QList<std::uint16_t>& registers,
                           const ExchangeTiming& timing, const QByteArray& discarded)
{
    ExchangeRecord record;
    record.kind = kind;
    record.station = request.isEmpty() ? 0 : static_cast<std::uint8_t>(request[0]);
    record.function = request.size() < 2 ? 0 : static_cast<std::uint8_t>(request[1]);
    record.request = request;
    record.reply = reply;
    record.late = late;
    record.discarded = discarded;
    record.firstRegister = RequestAddress(request);
    record.registers = kind == ExchangeKind::ParameterWrite ? WrittenRegisters(request) : registers;
    record.verdict = JudgeLateReply(request, reply, late);
    record.timing = timing;
    const ExchangeTiming& t = timing;
    // Arrivals before the request had left belong to another exchange (the
    // discard that would have cleared them was refused): no time then.
    const bool timed = (!reply.isEmpty() || !late.isEmpty()) && t.requestLeft && t.firstByte && t.lastByte
                       && *t.firstByte >= *t.requestLeft && *t.lastByte >= *t.firstByte;
    // With the request gone at 1000, the first byte at 6000 and the last at 9000, the response
    // took 8000 and the first byte 5000.
    if (timed) {
        record.responseMicros = *t.lastByte - *t.requestLeft;
        record.firstByteMicros = *t.firstByte - *t.requestLeft;
    }
    return record;
}
