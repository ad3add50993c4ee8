#pragma once

#include "settings/SettingsFiles.h"
#include "shared/Module1.h"

// Puts record i of login.set into slot i of the account table and empties the
// slots without a record. The table holds AccountTable::AccountSlots accounts; the
// records after those are left out, and their number is returned so the
// operator can be told.
int LoadAccountTable(AccountTable& table, const QList<TextRecord>& records);
