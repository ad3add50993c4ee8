#include "exchange/ExchangeRecords.h"

#include "shared/MonotonicClock.h"

#include <utility>

ExchangeRecords::ExchangeRecords(MonotonicClock monotonic, WallClock wall, QObject* parent)
    : QObject(parent), monotonic_(monotonic ? std::move(monotonic) : MonotonicClock(&MonotonicMicros)),
      wall_(wall ? std::move(wall) : WallClock(&QDateTime::currentDateTime))
{
    qRegisterMetaType<ExchangeRecord>();
}

ExchangeRecord ExchangeRecords::Publish(ExchangeRecord record)
{
    record.sequence = next_++;
    record.endedMicros = monotonic_();
    record.ended = wall_();
    emit Ended(record);
    return record;
}
