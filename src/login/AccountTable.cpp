#include "login/AccountTable.h"

#include <algorithm>

int LoadAccountTable(Module1& module, const QList<TextRecord>& records)
{
    const int held = static_cast<int>(std::min<qsizetype>(records.size(), Module1::AccountSlots));
    for (int i = 0; i < Module1::AccountSlots; ++i) {
        module.AccountNames[i] = i < held ? records[i].first : QString();
        module.AccountPasswords[i] = i < held ? records[i].second : QString();
    }
    module.AccountCount = held;
    return static_cast<int>(records.size()) - held;
}
