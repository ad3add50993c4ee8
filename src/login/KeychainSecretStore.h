#pragma once

#include "login/SecretStore.h"

// The platform's secret storage through QtKeychain (the Secret Service on
// Linux), service "vx2810-console", keyed by user name. Each call waits for
// its job in a local event loop, bounded: a secret service that hangs would
// otherwise hold the dialog for its D-Bus timeout (about 50 s). A timeout
// counts as a failure. Needs a QCoreApplication.
class KeychainSecretStore : public SecretStore {
public:
    static constexpr int DefaultTimeoutMs = 3000;
    explicit KeychainSecretStore(int timeoutMs = DefaultTimeoutMs,
                                 QString service = QStringLiteral("vx2810-console"));

    std::optional<QString> Read(const QString& user) override;
    QString Write(const QString& user, const QString& password) override;

private:
    int timeoutMs_;
    QString service_;
};
