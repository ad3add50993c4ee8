/*
 * Splits the device text of a port into kind, host and port number. Text without "://" becomes a
 * serial path and is only trimmed; other text must name a scheme from the table, then a host, then
 * a port, and the first check that fails picks the error text.
 */
#include "transport/LineAddress.h"

#include "texts/TransportTexts.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<const char*, LineAddress::Kind>, 3> Schemes{{
    {"tcp", LineAddress::Kind::RawTcp},
    {"rfc2217", LineAddress::Kind::Rfc2217},
    {"mbtcp", LineAddress::Kind::ModbusTcp},
}};

} // namespace

bool LooksLikeNetworkAddress(const QString& text)
{
    return text.contains(QStringLiteral("://"));
}

ParsedLineAddress ParseLineAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!LooksLikeNetworkAddress(trimmed))
        return {LineAddress{LineAddress::Kind::Serial, trimmed, {}, 0}, {}};
    const qsizetype schemeEnd = trimmed.indexOf(QStringLiteral("://"));
    const QString scheme = trimmed.left(schemeEnd).toLower();
    const QString rest = trimmed.mid(schemeEnd + 3);
    LineAddress address{LineAddress::Kind::Serial, trimmed, {}, 0};
    bool known = false;
    for (const auto& [name, kind] : Schemes) {
        if (scheme == QLatin1String(name)) {
            address.kind = kind;
            known = true;
        }
    }
    if (!known)
        return {std::nullopt, TransportTexts::UnknownScheme(trimmed)};
    // host:port, or [v6 address]:port
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    // Splitting at the last colon spares those inside a bracketed address: "[::1]:502" gives the
    // host "::1" and the port 502.
    QString host = colon < 0 ? QString() : rest.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool numeric = false;
    const uint port = colon < 0 ? 0 : rest.mid(colon + 1).toUInt(&numeric);
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char(' ')))
        return {std::nullopt, TransportTexts::NoHost(trimmed)};
    if (!numeric || port < 1 || port > 65535)
        return {std::nullopt, TransportTexts::NoNetworkPort(trimmed)};
    address.host = host;
    // The range check above guarantees that the number fits 16 bits.
    address.port = static_cast<std::uint16_t>(port);
    return {address, {}};
}
