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
    // The two are read together once: every stamp after is a moment of the
    // monotonic clock shown in local time from there, so that a clock set
    // meanwhile never reorders readings.
    explicit ExchangeRecords(MonotonicClock monotonic = {}, WallClock wall = {}, QObject* parent = nullptr);

    // Gives record its sequence number and its moment, tells it and returns
    // it as told. The moment is that of the reply's last byte, or of now for
    // an exchange without a timed reply (its wait has just ended).
    ExchangeRecord Publish(ExchangeRecord record);

    // The number the next exchange gets.
    std::uint64_t Next() const { return next_; }

signals:
    void Ended(const ExchangeRecord& record);

private:
    // A moment of the monotonic clock in local time, with the offset it had then.
    QDateTime WallAt(std::int64_t micros);

    MonotonicClock monotonic_;
    std::int64_t originMicros_; // monotonic_ when originWall_ was read
    QDateTime originWall_;
    qint64 originMs_; // originWall_ since the epoch
    // Local time's offset from UTC over one quarter of an hour of UTC: every
    // zone's offsets, and so its changes, fall on a quarter of an hour, and
    // finding the offset costs a look into the zone files each time.
    std::int64_t offsetQuarter_ = -1;
    int offsetSeconds_ = 0;
    std::uint64_t next_ = 1;
};
