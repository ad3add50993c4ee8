#pragma once

#include "history/HistoryKey.h"

#include <QRandomGenerator>

// A key of the run's own for tests that write history.db: random, so no key
// is built in anywhere.
inline const QByteArray& TestHistorySecret()
{
    static const QByteArray secret = [] {
        QByteArray bytes(HistoryKeyBytes, Qt::Uninitialized);
        QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
        return bytes;
    }();
    return secret;
}

inline HistoryKey TestHistoryKey()
{
    return {TestHistorySecret(), {}};
}
