#include "exchange/ExchangeRecords.h"

#include "shared/MonotonicClock.h"

#include <utility>

ExchangeRecords::ExchangeRecords(MonotonicClock monotonic, WallClock wall, QObject* parent)
    : QObject(parent), monotonic_(monotonic ? std::move(monotonic) : MonotonicClock(&MonotonicMicros)),
      originMicros_(monotonic_()), originWall_(wall ? wall() : QDateTime::currentDateTime())
{
    qRegisterMetaType<ExchangeRecord>();
}

ExchangeRecord ExchangeRecords::Publish(ExchangeRecord record)
{
    record.sequence = next_++;
    record.endedMicros = record.responseMicros ? *record.timing.lastByte : monotonic_();
    record.ended = originWall_.addMSecs((record.endedMicros - originMicros_) / 1000);
    emit Ended(record);
    return record;
}
