#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Register values of the four tiles as they arrived in one poll; none where
// the register's two bytes did not both arrive.
using TileRegisters = std::array<std::optional<std::uint16_t>, 4>;

// What one measurement poll leaves for the recorder and the trend.
struct PollSample {
    QDateTime time; // local time the reply was taken
    std::uint8_t station = 0;
    TileRegisters registers;
    QString verdict;                  // empty while no verdict is known
    std::optional<double> responseMs; // none without a reply or while unknown
};
