#pragma once

#include "login/SecretStore.h"

#include <QMap>
#include <QStringList>
#include <QTimer>

#include <functional>

// Secret storage in memory. writeProblem makes every write fail with that text,
// as when no secret service can be reached. answerAfterMs < 0 answers a write
// at once; otherwise from the event loop after that many milliseconds, as a
// keyring that first asks its owner to unlock it.
class FakeSecretStore : public SecretStore {
public:
    QMap<QString, QString> entries;
    QString writeProblem;
    QStringList reads;
    QStringList writes;
    int answerAfterMs = -1;
    int answered = 0;
    std::function<void()> onWrite; // runs when a write is handed over
    bool reachable = true;         // false: a read finds no storage at all

    Lookup Find(const QString& user) override
    {
        if (!reachable)
            return {std::nullopt, false};
        return {Read(user), true};
    }

    std::optional<QString> Read(const QString& user) override
    {
        reads.append(user);
        const auto found = entries.constFind(user);
        return found == entries.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    void Write(const QString& user, const QString& password, WriteDone done) override
    {
        writes.append(user);
        if (onWrite)
            onWrite();
        auto answer = [this, user, password, done = std::move(done)] {
            if (writeProblem.isEmpty())
                entries.insert(user, password);
            ++answered;
            done(writeProblem);
        };
        if (answerAfterMs < 0)
            answer();
        else
            QTimer::singleShot(answerAfterMs, &context_, answer);
    }

private:
    QObject context_; // an answer still due when the store goes is dropped
};
