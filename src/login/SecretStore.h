#pragma once

#include <QString>

#include <optional>

// The user's secret storage, holding a remembered password under its user name.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // The password stored under the name; nothing when there is none or the
    // storage cannot be reached.
    virtual std::optional<QString> Read(const QString& user) = 0;
    // Empty when stored, else why not.
    virtual QString Write(const QString& user, const QString& password) = 0;
};
