/*
 * Looks up and stores passwords through QtKeychain jobs. A lookup holds its caller in a local
 * event loop until the job ends or the time is up, while a write returns at once and answers
 * through its callback.
 */
#include "login/KeychainSecretStore.h"

#include "texts/LoginTexts.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <utility>

namespace {

// Runs the job until it finishes or the time is up. A job still running is
// left to delete itself when it ends, since its D-Bus call cannot be taken back.
bool RunBounded(QKeychain::Job* job, int timeoutMs)
{
    bool finished = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finished inside start() has already called quit(), which does nothing before
    // exec(); without this check the loop would wait out the timeout.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished)
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
    return finished;
}

QString Reason(const QKeychain::Job& job)
{
    const QString text = job.errorString();
    return text.isEmpty() ? LoginTexts::StorageError(int(job.error())) : text;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(int timeoutMs, QString service)
    : timeoutMs_(timeoutMs), service_(std::move(service))
{
}

std::optional<QString> KeychainSecretStore::Read(const QString& user)
{
    return Find(user).secret;
}

SecretStore::Lookup KeychainSecretStore::Find(const QString& user)
{
    auto* job = new QKeychain::ReadPasswordJob(service_);
    // The job must survive its finish so that its error and text can be read here.
    job->setAutoDelete(false);
    job->setKey(user);
    // After a timeout the job still runs and deletes itself later, so it is not deleted here.
    if (!RunBounded(job, timeoutMs_))
        return {std::nullopt, false};
    Lookup found;
    if (job->error() == QKeychain::NoError)
        found.secret = job->textData();
    else
        found.reached = job->error() == QKeychain::EntryNotFound;
    delete job;
    return found;
}

void KeychainSecretStore::Write(const QString& user, const QString& password, WriteDone done)
{
    // The job deletes itself once it has finished.
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(user);
    job->setTextData(password);
    ++pendingWrites_;
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [this, done = std::move(done)](QKeychain::Job* finished) {
                         --pendingWrites_;
                         // An empty text tells done that the password was stored.
                         done(finished->error() == QKeychain::NoError ? QString() : Reason(*finished));
                     });
    job->start();
}
