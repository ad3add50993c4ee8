#include "login/PasswordHash.h"

#include <QByteArray>
#include <QRegularExpression>

#include <sodium.h>

namespace {

bool SodiumReady()
{
    return sodium_init() >= 0;
}

} // namespace

std::optional<QString> HashPassword(const QString& password, HashCost cost)
{
    if (!SodiumReady())
        return std::nullopt;
    const bool minimal = cost == HashCost::Minimal;
    const unsigned long long ops = minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    const int result =
        crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()), ops, mem);
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    if (result != 0)
        return std::nullopt;
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1StringView("$argon2id$"));
}

bool HashCostAcceptable(const QString& stored)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\$argon2id\\$v=19\\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=1\\$[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"));
    const QRegularExpressionMatch match = form.match(stored);
    if (!match.hasMatch())
        return false;
    const unsigned long long memory = match.captured(1).toULongLong();
    const unsigned long long passes = match.captured(2).toULongLong();
    return memory <= MaxHashMemoryKiB && passes >= 1 && passes <= MaxHashPasses;
}

bool PasswordMatches(const QString& stored, const QString& typed)
{
    if (!IsPasswordHash(stored))
        return stored == typed;
    if (!HashCostAcceptable(stored) || !SodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    QByteArray bytes = typed.toUtf8();
    const bool match = crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                                static_cast<unsigned long long>(bytes.size())) == 0;
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    return match;
}
