/*
 * Runs a real Mosquitto and mosquitto_sub as child processes, and has openssl make the
 * certificates for a TLS listener. Broker writes its config into its temporary folder, starts the
 * server and knocks on the port until it answers. Subscriber starts a client against that broker
 * and finds out from the broker's log when its subscription has been taken, so the two share the
 * log file and the log types set in the config. Extra config must be set before Broker::Start, and
 * the broker must outlive its subscribers, which keep a reference to it.
 */
#include "Broker.h"

#include "SimProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

// Binds to port 0, so that the kernel picks a port, and reads the choice back with getsockname.
// The socket is closed again, so the port is not reserved; 0 comes back if either call fails.
int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(s);
    return port;
}

// Tries a plain TCP connection and drops it at once; no MQTT is spoken, so this shows only that
// the port accepts connections.
bool Listening(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

// The port is chosen once, here, so a broker that is stopped and started again comes back where
// its clients expect it.
Broker::Broker() : port_(FreePort()) {}

QString Broker::LogPath() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("broker.log"));
}

Broker::~Broker()
{
    // Mosquitto has to end before dir_ is destroyed and takes the config, data and log with it.
    Stop();
}

// Can be called again after Stop: the config is written anew, while the data folder and log of the
// earlier run stay in place.
bool Broker::Start()
{
    const QString data = QDir(dir_.path()).filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    QFile config(QDir(dir_.path()).filePath(QStringLiteral("mosquitto.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    // Run as root, Mosquitto would drop to its own user, which cannot read this folder.
    const passwd* user = getpwuid(getuid());
    // The first arg call fills %1 and %2 together; the later ones fill %3, %4 and %5 in turn,
    // although %5 stands on the first line. Since settings are per listener, %4 must follow the
    // listener line. Extra lines replace "allow_anonymous true", so they have to say themselves
    // who may connect. Subscriber::Start depends on "log_type subscribe".
    config.write(QStringLiteral("user %5\n"
                                "per_listener_settings true\n"
                                "persistence true\n"
                                "persistence_location %1/\n"
                                "autosave_interval 1\n"
                                "log_dest file %2\n"
                                "log_type error\n"
                                "log_type warning\n"
                                "log_type notice\n"
                                "log_type information\n"
                                "log_type subscribe\n"
                                "listener %3 127.0.0.1\n"
                                "%4\n")
                     .arg(data, LogPath())
                     .arg(port_)
                     .arg(extra_.isEmpty() ? QStringLiteral("allow_anonymous true") : extra_)
                     .arg(QString::fromLocal8Bit(user ? user->pw_name : "root"))
                     .toUtf8());
    // Closing flushes the text to disk before Mosquitto reads it.
    config.close();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    EndWithThisProcess(process_);
    process_.start(QStringLiteral("/usr/sbin/mosquitto"), {QStringLiteral("-c"), config.fileName()});
    if (!process_.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (Listening(port_))
            return true;
        // Serves as the pause between two attempts and also ends the wait early when Mosquitto has
        // quit, for example over a config line it rejects.
        if (process_.waitForFinished(50))
            return false;
    }
    return false;
}

void Broker::Stop()
{
    if (!Running())
        return;
    process_.terminate();
    // After a kill Mosquitto has no chance to save its queues, so this is only the last resort
    // after 10 s.
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

namespace {

// The broker logs a subscription it took as "<time>: <client id> <qos> <filter>".
qsizetype Subscriptions(const QString& log, const QByteArray& said)
{
    // Counts the log lines that end with said; the time in front differs from line to line and is
    // left out of the match. A log that cannot be opened counts as 0.
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qsizetype count = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        count += line.endsWith(said) ? 1 : 0;
    return count;
}

} // namespace

// Ids run vx-test-sub-1, vx-test-sub-2 and so on through the test process.
Subscriber::Subscriber(const Broker& broker, const QString& topic)
    : broker_(broker), topic_(topic), clientId_(QStringLiteral("vx-test-sub-%1").arg(++clientCount_))
{
}

Subscriber::~Subscriber()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        process_.waitForFinished(5000);
    }
}

bool Subscriber::Start()
{
    // The 1 is the QoS passed with -q below. The leading colon and the spaces delimit the id, so
    // vx-test-sub-1 does not match a line of vx-test-sub-11.
    const QByteArray said = (QStringLiteral(": ") + clientId_ + QStringLiteral(" 1 ") + topic_).toUtf8();
    // The log outlives restarts, so an older line for the same id may be there already; only a
    // count above this one proves the new subscription.
    const qsizetype before = Subscriptions(broker_.LogPath(), said);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    EndWithThisProcess(process_);
    process_.start(QStringLiteral("mosquitto_sub"),
                   {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(broker_.Port()),
                    QStringLiteral("-t"), topic_, QStringLiteral("-q"), QStringLiteral("1"), QStringLiteral("-c"),
                    QStringLiteral("-i"), clientId_, QStringLiteral("-v")});
    if (!process_.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (Subscriptions(broker_.LogPath(), said) > before)
            return true;
        if (process_.waitForFinished(20))
            return false;
    }
    return false;
}

// Takes in what has arrived since the last call and returns the whole list again. An unfinished
// line waits in pending_ for its rest. QProcess receives output while the event loop runs or one
// of its wait functions is called.
QList<QPair<QString, QByteArray>> Subscriber::Messages()
{
    // -v: one message a line, its topic, a space, its payload.
    pending_ += process_.readAllStandardOutput();
    qsizetype end = 0;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        // Only the first space separates, so "vx2810/B1/status online" gives the topic and
        // "online", and spaces inside a payload survive.
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            messages_.append({QString::fromUtf8(line.left(space)), line.mid(space + 1)});
    }
    return messages_;
}

QList<QByteArray> Subscriber::Payloads(const QString& topic)
{
    QList<QByteArray> payloads;
    for (const auto& [t, payload] : Messages()) {
        if (t == topic)
            payloads << payload;
    }
    return payloads;
}

bool RunToEnd(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, arguments);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool MakeCertificates(const QString& folder, const QString& altName)
{
    const QDir dir(folder);
    auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const QStringList ca = {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj"};
    if (!RunToEnd("openssl", ca + QStringList{"/CN=Test CA", "-keyout", path("ca.key"), "-out", path("ca.pem")}) ||
        !RunToEnd("openssl", ca + QStringList{"/CN=Other CA", "-keyout", path("other.key"), "-out", path("other.pem")}) ||
        !RunToEnd("openssl", {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + altName.section(':', 1),
                              "-keyout", path("server.key"), "-out", path("server.csr")}))
        return false;
    // The name goes in through an extension file at signing time, since the request made above
    // does not carry it.
    QFile ext(path("server.ext"));
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write(QStringLiteral("subjectAltName=%1\n").arg(altName).toUtf8());
    ext.close();
    return RunToEnd("openssl", {"x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
                                "-CAcreateserial", "-days", "2", "-extfile", path("server.ext"), "-out", path("server.pem")});
}

// Goes in place of the anonymous default in the config, hence its own allow_anonymous line.
QString TlsConfig(const QString& folder)
{
    const QDir dir(folder);
    return QStringLiteral("allow_anonymous true\ncafile %1\ncertfile %2\nkeyfile %3")
        .arg(dir.filePath("ca.pem"), dir.filePath("server.pem"), dir.filePath("server.key"));
}
