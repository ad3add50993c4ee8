#pragma once

#include "codec/ReplyVerdict.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>

#include <cstdint>
#include <optional>

// ParameterReadBack: the read of a channel's registers right after their write.
// ScanProbe: a read of the scan that looks for instruments on the line.
enum class ExchangeKind { MeasurementPoll, ParameterRead, ParameterWrite, ParameterReadBack, ScanProbe };

// Moments of one exchange in microseconds of the monotonic clock.
struct ExchangeTiming {
    std::optional<std::int64_t> discarded;   // waiting bytes were discarded
    std::optional<std::int64_t> written;     // the request was handed to the port
    std::optional<std::int64_t> requestLeft; // the port reported the request sent (drained)
    std::optional<std::int64_t> firstByte;   // the first reply byte arrived
    std::optional<std::int64_t> lastByte;    // the last reply byte arrived, late bytes included
};

// What happened in one exchange whose request went out: the one value every
// consumer (counters, traffic log, recorder, trend, and those to come) takes.
struct ExchangeRecord {
    std::uint64_t sequence = 0; // rises by one an exchange, never repeats within a run
    ExchangeKind kind = ExchangeKind::MeasurementPoll;
    std::uint8_t station = 0;
    std::uint8_t function = 0;
    // Read by the bus's round over the other stations: no box of the main
    // window shows it.
    bool bus = false;
    QByteArray request;
    QByteArray reply;     // taken at the end of the wait: what the boxes were given
    QByteArray late;      // came after the wait, before the line fell quiet; flushed
    QByteArray discarded; // found waiting before the request went out; thrown away
    // Read: the registers of the reply by byte position, as the decoding takes
    // them (none before the shortest decodable reply); written: those of the
    // request. From firstRegister on.
    std::uint16_t firstRegister = 0;
    QList<std::uint16_t> registers;
    Verdict verdict;
    // From the moment the request had left to the last reply byte; none
    // without a reply or when the moments do not say.
    std::optional<std::int64_t> responseMicros;
    std::optional<std::int64_t> firstByteMicros; // the same to the first reply byte
    ExchangeTiming timing;
    // The moment of the reply's last byte (without a timed reply, the end of
    // the wait): local time with its offset from UTC, and the same moment on
    // the monotonic clock.
    QDateTime ended;
    std::int64_t endedMicros = 0;
};

Q_DECLARE_METATYPE(ExchangeRecord)

// The record of an exchange from what it sent and took: registers are those
// the decoding took from the reply (a write's come from its request). The
// sequence number and the end are given when it is told (ExchangeRecords).
ExchangeRecord BuildRecord(ExchangeKind kind, const QByteArray& request, const QByteArray& reply,
                           const QByteArray& late, const QList<std::uint16_t>& registers,
                           const ExchangeTiming& timing, const QByteArray& discarded = {});
