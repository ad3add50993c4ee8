#pragma once

#include "login/SecretStore.h"

#include <QMap>
#include <QStringList>

#include <functional>

// Secret storage in memory. writeProblem makes every write fail with that text,
// as when no secret service can be reached.
class FakeSecretStore : public SecretStore {
public:
    QMap<QString, QString> entries;
    QString writeProblem;
    QStringList reads;
    QStringList writes;
    std::function<void()> onWrite; // runs while the write waits, as the event loop would

    std::optional<QString> Read(const QString& user) override
    {
        reads.append(user);
        const auto found = entries.constFind(user);
        return found == entries.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    QString Write(const QString& user, const QString& password) override
    {
        writes.append(user);
        if (onWrite)
            onWrite();
        if (writeProblem.isEmpty())
            entries.insert(user, password);
        return writeProblem;
    }
};
