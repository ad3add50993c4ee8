/*
 * Stamps each finished record with a number and a moment, then hands it to whatever is connected
 * to Ended. Both clocks are read once, at construction, and later moments are counted from that
 * pair.
 */
#include "exchange/ExchangeRecords.h"

#include "shared/MonotonicClock.h"

#include <utility>

// Relies on the members' declared order: monotonic_ must be set before originMicros_ calls it.
ExchangeRecords::ExchangeRecords(MonotonicClock monotonic, WallClock wall, QObject* parent)
    : QObject(parent), monotonic_(monotonic ? std::move(monotonic) : MonotonicClock(&MonotonicMicros)),
      originMicros_(monotonic_()), originWall_(wall ? wall() : QDateTime::currentDateTime()),
      originMs_(originWall_.toMSecsSinceEpoch())
{
    qRegisterMetaType<ExchangeRecord>();
}

ExchangeRecord ExchangeRecords::Publish(ExchangeRecord record)
{
    record.sequence = next_++;
    record.endedMicros = record.responseMicros ? *record.timing.lastByte : monotonic_();
    record.ended = WallAt(record.endedMicros);
    emit Ended(record);
    return record;
}

QDateTime ExchangeRecords::WallAt(std::int64_t micros)
{
    const qint64 ms = originMs_ + (micros - originMicros_) / 1000;
    if (originWall_.timeSpec() != Qt::LocalTime)
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, originWall_.offsetFromUtc());
    constexpr std::int64_t QuarterMs = 15 * 60 * 1000;
    // Rounds down before 1970 too: -900001 ms gives -1800000 / 900000 = -2, where plain division
    // would give -1.
    const std::int64_t quarter = ms >= 0 ? ms / QuarterMs : (ms - QuarterMs + 1) / QuarterMs;
    if (quarter != offsetQuarter_) {
        offsetQuarter_ = quarter;
        offsetSeconds_ = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, offsetSeconds_);
}
