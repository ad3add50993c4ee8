#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A Mosquitto of the test's own on 127.0.0.1 and a free port, with its config
// and data folder in a temporary folder; stopped when it goes.
class Broker {
public:
    Broker();
    ~Broker();

    // Lines added to the listener's config (a password file, TLS files).
    void SetExtraConfig(const QString& lines) { extra_ = lines; }
    QString Folder() const { return dir_.path(); }
    // Mosquitto's log, kept across restarts; it names each subscription taken.
    QString LogPath() const;
    int Port() const { return port_; }

    // Starts it and waits up to 10 s until it takes connections.
    bool Start();
    // SIGTERM: Mosquitto saves its queues and ends.
    void Stop();
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    // Mosquitto's process, for a test that pauses it.
    qint64 Pid() const { return process_.processId(); }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString extra_;
    int port_ = 0;
};

// mosquitto_sub on the broker with a lasting session (QoS 1), so that what
// was published while it or the broker was away still comes to it. Each has
// a client id of its own: two with one id would take the session from each
// other in turn.
class Subscriber {
public:
    Subscriber(const Broker& broker, const QString& topic);
    ~Subscriber();

    // Starts it and waits up to 30 s until the broker has taken its
    // subscription: what is published after this comes to it.
    bool Start();
    // Every message so far, as topic and payload.
    QList<QPair<QString, QByteArray>> Messages();
    // The payloads of every message so far on topic.
    QList<QByteArray> Payloads(const QString& topic);

private:
    const Broker& broker_;
    QString topic_;
    QString clientId_;
    QProcess process_;
    QByteArray pending_;
    QList<QPair<QString, QByteArray>> messages_;
    static inline int clientCount_ = 0;
};

// A port on 127.0.0.1 nothing listens on now.
int FreePort();
// Whether something takes connections on 127.0.0.1:port.
bool Listening(int port);

// A test CA (ca.pem), another CA nothing was signed by (other.pem) and a
// server certificate and key signed by the first (server.pem, server.key)
// whose subjectAltName is altName ("IP:127.0.0.1", "DNS:elsewhere.test"),
// made with openssl in folder.
bool MakeCertificates(const QString& folder, const QString& altName);
// The TLS listener's lines for Broker::SetExtraConfig with MakeCertificates' files.
QString TlsConfig(const QString& folder);
// Runs program to its end; whether it ended with 0.
bool RunToEnd(const QString& program, const QStringList& arguments);
