/*
 * Copies login records into the fixed slots of the account table, overwriting the whole table so
 * that no earlier account stays behind.
 */
#include "login/AccountTable.h"

#include <algorithm>
#include <cstddef>

int LoadAccountTable(AccountTable& table, const QList<TextRecord>& records)
{
    // With two records more than slots, the function returns 2.
    const qsizetype held = std::min<qsizetype>(records.size(), AccountTable::AccountSlots);
    for (qsizetype i = 0; i < AccountTable::AccountSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        table.AccountNames[slot] = i < held ? records[i].first : QString();
        table.AccountPasswords[slot] = i < held ? records[i].second : QString();
    }
    table.AccountCount = static_cast<int>(held);
    return static_cast<int>(records.size() - held);
}
