#pragma once

#include "parameters/RegisterMap.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// What the read-back after a channel write found.
enum class CheckVerdict : std::uint8_t {
    Verified,   // every register read back as written
    Mismatch,   // a register reads back otherwise
    Unverified, // the read-back got no good reply
};

using ChannelRegisters = std::array<std::optional<std::uint16_t>, RegistersPerChannel>;

// One channel write and its read-back, for the status bar, the operator's
// message and the calibration history.
struct WriteCheck {
    int channel = 0; // 0..3
    std::uint8_t station = 0;
    ChannelRegisters before;                                // from the last read of the channel; none if none
    std::array<std::uint16_t, RegistersPerChannel> written{}; // as sent
    ChannelRegisters readBack;                              // none where the read-back brought nothing
    CheckVerdict verdict = CheckVerdict::Unverified;
    QString reason;   // Unverified: why, in words
    QDateTime time;   // when the read-back ended, local with its offset
    std::uint64_t writeSequence = 0;    // the exchange records of the write
    std::uint64_t readBackSequence = 0; // and of the read-back; 0 when it did not go out

    // The offsets (0..6) whose read-back differs from what was written.
    std::array<bool, RegistersPerChannel> Differs() const
    {
        std::array<bool, RegistersPerChannel> differs{};
        for (std::size_t k = 0; k < differs.size(); ++k)
            differs[k] = readBack[k] && *readBack[k] != written[k];
        return differs;
    }
};
