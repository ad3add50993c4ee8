/*
 * Gets the chain's secret from the secret storage or from a key file, and makes a new one where
 * none is found and create is set. Both ways keep the new secret as hex text before returning it,
 * and a failure to keep it returns a problem instead of the key. A stored text that does not parse
 * is refused and left as it is.
 */
#include "history/HistoryKey.h"

#include "files/PrivateFile.h"
#include "files/WholeFile.h"
#include "history/HistoryRows.h"
#include "texts/HistoryTexts.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

namespace {

QByteArray NewSecret()
{
    QByteArray secret(HistoryKeyBytes, Qt::Uninitialized);
    // Each byte is filled from a draw of its own from the system's generator.
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    return secret;
}

// The stored form: 64 lower-case hex digits.
std::optional<QByteArray> SecretOf(const QByteArray& text)
{
    // QByteArray::fromHex skips characters that are not hex digits, so without this check a
    // damaged text would give a shorter key.
    if (!HistoryRows::IsChainValue(text))
        return std::nullopt;
    return QByteArray::fromHex(text);
}

} // namespace

HistoryKey KeyFromStorage(const StoredKey& found, const StoreKey& store, int timeoutMs, bool create)
{
    if (!found.reached)
        return {std::nullopt, HistoryTexts::KeyStoreUnreachable()};
    if (found.text) {
        if (std::optional<QByteArray> secret = SecretOf(found.text->toLatin1()))
            return {secret, {}};
        return {std::nullopt, HistoryTexts::KeyStoredDamaged()};
    }
    if (!create)
        return {std::nullopt, HistoryTexts::KeyNotInStore()};
    const QByteArray secret = NewSecret();
    std::optional<QString> stored;
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    store(QString::fromLatin1(secret.toHex()), [&stored, &loop](const QString& problem) {
        stored = problem;
        loop.quit();
    });
    // The store may have called back already; the quit would then have come before exec, and the
    // loop would wait out the whole timeout for nothing.
    if (!stored) {
        bound.start(timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!stored)
        return {std::nullopt, HistoryTexts::KeyStoreUnreachable()};
    if (!stored->isEmpty())
        return {std::nullopt, HistoryTexts::KeyNotStored().arg(*stored)};
    return {secret, {}};
}

HistoryKey KeyFromFile(const QString& path, bool create)
{
    const QFileInfo info(path);
    if (info.isDir())
        return {std::nullopt, HistoryTexts::KeyFileIsFolder().arg(path)};
    if (!info.exists()) {
        if (!create)
            return {std::nullopt, HistoryTexts::KeyFileMissing().arg(path)};
        const QByteArray secret = NewSecret();
        if (const std::optional<FileFault> fault =
                WriteWholeFile(path, secret.toHex() + '\n', PrivateOptions()))
            return {std::nullopt, HistoryTexts::KeyFileNotWritten().arg(path, fault->Reason())};
        return {secret, {}};
    }
    if (const std::optional<QString> open = OpenToOthers(path))
        return {std::nullopt, *open};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, HistoryTexts::KeyFileUnreadable().arg(path, file.errorString())};
    // 32 * 2 + 2 = 66 bytes: the digits and a line end of up to two characters. A 65th digit is
    // read as well and makes SecretOf refuse the text.
    const QByteArray text = file.read(HistoryKeyBytes * 2 + 2);
    if (std::optional<QByteArray> secret = SecretOf(text.trimmed()))
        return {secret, {}};
    return {std::nullopt, HistoryTexts::KeyFileDamaged().arg(path)};
}
