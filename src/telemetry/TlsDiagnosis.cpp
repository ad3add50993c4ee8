/*
 * Diagnoses a TLS endpoint by opening a connection of its own and reading what OpenSSL made of the
 * certificate. ConnectTo supplies a socket with bounded waits; DiagnoseTls then runs one handshake
 * over it with peer verification on and turns the verify result into a TlsDiagnosis. No
 * application data is exchanged, and the socket is closed before the answer is returned.
 */
#include "telemetry/TlsDiagnosis.h"

#include <QByteArray>

#include <netdb.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>

namespace {

constexpr int WaitMs = 3000;

// A connected blocking socket whose reads and writes give up after WaitMs, or -1.
int ConnectTo(const QByteArray& host, int port)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
    // Addresses are tried in the resolver's order and the first to connect wins. The wait applies
    // to each address separately, so two silent ones take 6 s before -1 is returned.
    for (const addrinfo* a = found; a; a = a->ai_next) {
        const int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        bool connected = ::connect(s, a->ai_addr, a->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            pollfd p{s, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            // poll also reports a refused connection as writable, so SO_ERROR has to be read to
            // tell success from failure.
            connected = poll(&p, 1, WaitMs) == 1 && getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                        error == 0;
        }
        if (connected) {
            // Blocking mode is restored because SSL_connect is called once, without a retry loop;
            // the two timeouts then bound its reads and writes.
            fcntl(s, F_SETFL, fcntl(s, F_GETFL) & ~O_NONBLOCK);
            const timeval limit{WaitMs / 1000, 0};
            setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            return s;
        }
        close(s);
    }
    return -1;
}

} // namespace

TlsDiagnosis DiagnoseTls(const QString& host, int port, const QString& caFile)
{
    const bool bracketed = host.startsWith(QLatin1Char('['));
    // The brackets of an IPv6 literal are URL notation that neither the resolver nor the
    // certificate check accepts: "[::1]" has size 5, so mid(1, 3) gives "::1".
    const QByteArray name = (bracketed ? host.mid(1, host.size() - 2) : host).toUtf8();
    const int s = ConnectTo(name, port);
    if (s < 0)
        return TlsDiagnosis::Unreachable;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
    if (!context) {
        close(s);
        return TlsDiagnosis::Fine;
    }
    const QByteArray ca = caFile.toLocal8Bit();
    if (ca.isEmpty())
        SSL_CTX_set_default_verify_paths(context.get());
    else
        SSL_CTX_load_verify_locations(context.get(), ca.constData(), nullptr);
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), &SSL_free);
    TlsDiagnosis diagnosis = TlsDiagnosis::Fine;
    if (ssl) {
        // The parameters belong to ssl and must not be freed here. They have to be set before
        // SSL_connect, since the certificate is verified during the handshake.
        X509_VERIFY_PARAM* check = SSL_get0_param(ssl.get());
        // An address is checked against the certificate's IP entries, a name against its DNS ones.
        if (X509_VERIFY_PARAM_set1_ip_asc(check, name.constData()) != 1) {
            X509_VERIFY_PARAM_set1_host(check, name.constData(), 0);
            // SSL_set_tlsext_host_name, without the macro's C cast.
            SSL_ctrl(ssl.get(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                     const_cast<char*>(name.constData()));
        }
        SSL_set_fd(ssl.get(), s);
        SSL_connect(ssl.get());
        const long verified = SSL_get_verify_result(ssl.get());
        // Any verification error other than these two, an expired certificate included, is
        // reported as Untrusted.
        if (verified == X509_V_ERR_HOSTNAME_MISMATCH || verified == X509_V_ERR_IP_ADDRESS_MISMATCH)
            diagnosis = TlsDiagnosis::HostMismatch;
        else if (verified != X509_V_OK)
            diagnosis = TlsDiagnosis::Untrusted;
    }
    // SSL_set_fd leaves the descriptor with the caller, so SSL_free will not close it.
    close(s);
    return diagnosis;
}
