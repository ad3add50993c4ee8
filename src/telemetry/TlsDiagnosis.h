#pragma once

#include <QString>

// Why a TLS connection to a broker failed, found by a handshake of our own:
// the client library says only that it failed, and a certificate made for
// another name is then taken for a broker that is down.
enum class TlsDiagnosis {
    Fine,         // the handshake and the checks pass: the cause lies elsewhere
    Unreachable,  // nothing takes a connection there
    HostMismatch, // the certificate is trusted but names another host
    Untrusted,    // the certificate's chain does not lead to a trusted one
};

// Blocks for at most a few seconds; caFile empty: the system's trusted certificates.
TlsDiagnosis DiagnoseTls(const QString& host, int port, const QString& caFile);
