#pragma once

#include "acquisition/DoData.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// What one measurement poll leaves for the recorder and the trend.
struct PollSample {
    QDateTime time; // local time the reply was taken
    std::uint8_t station = 0;
    TileRegisters registers; // the channels read; none where a register did not arrive or the reply was not good
    TileRegisters raw;       // what the frame carried, where it came whole and checked
    QString verdict;                  // its code (ok, no_reply, ...); empty while none is known
    std::optional<double> responseMs; // none without a reply or while unknown
    QString alarms;                   // the alarms active after this poll: "ch2:high;ch4:stale", empty when none
};
