#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The console's shared state. One object, owned by the application and passed
// by reference to whatever needs it.
struct Module1 {
    static constexpr int AccountSlots = 101;

    // Last check value computed by Crc16; only the frame builders read them,
    // right after their own call.
    std::int32_t CrcLow = 0;
    std::uint8_t CrcHigh = 0;

    // Serial settings in force: read from comm.set at start-up, replaced by a save.
    std::int16_t PortNumber = 0;
    std::int32_t BaudRate = 0;

    // Account table, filled from login.set by the login dialog.
    std::array<QString, AccountSlots> AccountNames;
    std::array<QString, AccountSlots> AccountPasswords;
    int AccountCount = 0;
    QString CurrentUser;
};
