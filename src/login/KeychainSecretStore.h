#pragma once

#include "login/SecretStore.h"

// The platform's secret storage through QtKeychain (the Secret Service on
// Linux), service "vx2810-console", keyed by user name. A read waits for its
// job in a local event loop, bounded: a secret service that hangs would
// otherwise hold the dialog for its D-Bus timeout (about 50 s); a timeout
// counts as nothing stored. A write does not wait; the store must outlive
// the writes handed to it. Needs a QCoreApplication.
class KeychainSecretStore : public SecretStore {
public:
    static constexpr int DefaultTimeoutMs = 3000;
    explicit KeychainSecretStore(int timeoutMs = DefaultTimeoutMs,
                                 QString service = QStringLiteral("vx2810-console"));

    std::optional<QString> Read(const QString& user) override;
    Lookup Find(const QString& user) override;
    void Write(const QString& user, const QString& password, WriteDone done) override;

    // Writes handed over whose storage has not answered yet.
    int PendingWrites() const { return pendingWrites_; }

private:
    int timeoutMs_;
    QString service_;
    int pendingWrites_ = 0;
};
