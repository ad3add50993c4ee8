#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class SecretStore;

// The secret the history's chain is keyed with. It never goes into the
// database, a log or a message; it lives in the desktop's secret storage (the
// console) or in a key file only its owner may read (the agent's service),
// and is made on first use.
struct HistoryKey {
    std::optional<QByteArray> secret; // 32 random bytes
    QString problem;                  // for the operator, set when secret is not
};

inline constexpr int HistoryKeyBytes = 32;

// The key in the secret storage; with create, made and stored when the
// storage holds none.
// A storage that cannot be reached, or holds a damaged key, gives none: a new
// key in its place would leave every row before it unverifiable.
// timeoutMs bounds the wait for the storage to take a new key.
HistoryKey KeyFromStore(SecretStore& store, int timeoutMs, bool create);

// The name the key is kept under in the secret storage's service of its own.
inline const QString HistoryKeyService = QStringLiteral("vx2810-history");
inline const QString HistoryKeyName = QStringLiteral("chain-key");

// The key file at path: 64 hex digits and a line end, mode 0600. A file that
// others may read or write is refused with the command that mends it.
// With create, a missing file is made.
HistoryKey KeyFromFile(const QString& path, bool create);

// The key file's name in the agent's state folder.
inline const QString HistoryKeyFileName = QStringLiteral("history.key");
