#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The secret the history's chain is keyed with. It never goes into the
// database, a log or a message; it lives in the desktop's secret storage (the
// console) or in a key file only its owner may read (the agent's service),
// and is made on first use.
struct HistoryKey {
    std::optional<QByteArray> secret; // 32 random bytes
    QString problem;                  // for the operator, set when secret is not
};

inline constexpr int HistoryKeyBytes = 32;

// The name the key is kept under in the secret storage's service of its own.
inline const QString HistoryKeyService = QStringLiteral("vx2810-history");
inline const QString HistoryKeyName = QStringLiteral("chain-key");

// What the storage holds under the key's name: its text, none, or no answer.
struct StoredKey {
    std::optional<QString> text;
    bool reached = true;
};
// Hands a new key's text to the storage; done gets why it was not kept (empty: kept).
using StoreKey = std::function<void(const QString& text, std::function<void(const QString& problem)> done)>;

// The key the storage holds; with create, made and stored when it holds none.
// A storage that cannot be reached, or holds a damaged key, gives none: a new
// key in its place would leave every row before it unverifiable.
// timeoutMs bounds the wait for the storage to take a new key.
HistoryKey KeyFromStorage(const StoredKey& found, const StoreKey& store, int timeoutMs, bool create);

// The same over a store of the login's kind (Find, Write), which the history
// does not include.
template <class Store> HistoryKey KeyFromStore(Store& store, int timeoutMs, bool create)
{
    const auto found = store.Find(HistoryKeyName);
    return KeyFromStorage(
        {found.secret, found.reached},
        [&store](const QString& text, std::function<void(const QString&)> done) {
            store.Write(HistoryKeyName, text, std::move(done));
        },
        timeoutMs, create);
}

// The key file at path: 64 hex digits and a line end, mode 0600. A file that
// others may read or write is refused with the command that mends it.
// With create, a missing file is made.
HistoryKey KeyFromFile(const QString& path, bool create);

// The key file's name in the agent's state folder.
inline const QString HistoryKeyFileName = QStringLiteral("history.key");
