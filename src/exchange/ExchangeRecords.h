#pragma once

#include "exchange/ExchangeRecord.h"

#include <QDateTime>
#include <QObject>

#include <cstdint>
#include <functional>

// Where every ended exchange is told, once, as one value: consumers connect
// to Ended and never read one another's state.
class ExchangeRecords : public QObject {
    Q_OBJECT

public:
    using MonotonicClock = std::function<std::int64_t()>; // microseconds
    using WallClock = std::function<QDateTime()>;

    // Tests set fixed clocks; by default the monotonic clock and local time.
    explicit ExchangeRecords(MonotonicClock monotonic = {}, WallClock wall = {}, QObject* parent = nullptr);

    // Gives record its sequence number and the moment it ended, tells it and
    // returns it as told.
    ExchangeRecord Publish(ExchangeRecord record);

    // The number the next exchange gets.
    std::uint64_t Next() const { return next_; }

signals:
    void Ended(const ExchangeRecord& record);

private:
    MonotonicClock monotonic_;
    WallClock wall_;
    std::uint64_t next_ = 1;
};
