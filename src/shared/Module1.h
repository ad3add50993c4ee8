#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Serial settings in force: read from comm.set at start-up, replaced by a save.
struct PortSettings {
    std::int16_t PortNumber = 0;
    std::int32_t BaudRate = 0;
};

// Account table, filled from login.set by the login dialog.
struct AccountTable {
    static constexpr int AccountSlots = 101;
    std::array<QString, AccountSlots> AccountNames;
    std::array<QString, AccountSlots> AccountPasswords;
    int AccountCount = 0;
};

// The console's shared state. One object, owned by the application; each
// room is handed only the part it uses. The check value of Crc16 is no part
// of it: each frame builder keeps its own (codec/Crc16.h).
struct Module1 {
    PortSettings Port;
    AccountTable Accounts;
    QString CurrentUser;
};
