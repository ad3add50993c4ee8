#pragma once

#include <QString>

#include <functional>
#include <optional>

// The user's secret storage, holding a remembered password under its user name.
class SecretStore {
public:
    // Empty when stored, else why not.
    using WriteDone = std::function<void(const QString& problem)>;

    // What a read found: the secret, or nothing stored (reached), or no
    // answer from the storage at all (not reached).
    struct Lookup {
        std::optional<QString> secret;
        bool reached = true;
    };

    virtual ~SecretStore() = default;
    // Tells nothing stored from a storage that cannot be reached, where
    // mistaking one for the other would lose something.
    virtual Lookup Find(const QString& user) { return {Read(user), true}; }
    // The password stored under the name; nothing when there is none or the
    // storage cannot be reached.
    virtual std::optional<QString> Read(const QString& user) = 0;
    // Hands the password over without waiting for it to be stored: a storage
    // may first ask its owner to unlock it. done runs once the storage has
    // answered, from the event loop or at once; never when it does not answer.
    virtual void Write(const QString& user, const QString& password, WriteDone done) = 0;
};
