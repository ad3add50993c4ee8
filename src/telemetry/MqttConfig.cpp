/*
 * Turns the text of mqtt.ini into a MqttConfig together with the complaints about it.
 * LoadMqttConfig reads the file and hands the text to ParseMqttConfig, which goes through it line
 * by line, treats each known key by its own rule and then settles what depends on several keys at
 * once. Complaints gather in problems, and the graver ones also in stoppers, so one pass can
 * report many of them. A config is handed back only when url was good and, for the Sparkplug
 * format, a group was set.
 */
#include "telemetry/MqttConfig.h"

#include "files/PrivateFile.h"
#include "texts/SparkplugTexts.h"
#include "texts/TelemetryTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSysInfo>

namespace {

// A key listed here needs a branch in ParseMqttConfig too: the last else there takes whatever is
// left for a file name and stores it as keyFile.
const QStringList Keys = {QStringLiteral("url"),      QStringLiteral("bench"),         QStringLiteral("prefix"),
                          QStringLiteral("qos"),      QStringLiteral("format"),        QStringLiteral("username"),
                          QStringLiteral("password_file"), QStringLiteral("ca_file"), QStringLiteral("cert_file"),
                          QStringLiteral("key_file"), QStringLiteral("sync"), QStringLiteral("group"),
                          QStringLiteral("primary_host")};

// A topic level the broker takes as it is: no wildcard, separator or space.
bool IsPlainName(const QString& name)
{
    static const QRegularExpression bad(QStringLiteral("[\\s/+#]"));
    return !name.isEmpty() && !name.contains(bad);
}

// Slashes may part levels but not make empty ones: plant/line1 passes, while /plant, plant/ and
// plant//line1 do not.
bool IsPrefix(const QString& prefix)
{
    static const QRegularExpression bad(QStringLiteral("[\\s+#]"));
    return !prefix.isEmpty() && !prefix.startsWith(QLatin1Char('/')) && !prefix.endsWith(QLatin1Char('/')) &&
           !prefix.contains(QStringLiteral("//")) && !prefix.contains(bad);
}

// A broker url names no path, user or query: those would be ignored unseen.
std::optional<MqttBroker> ParseBroker(const QString& url)
{
    // An IPv6 address has to stand in brackets, and they stay part of host, so Url() adds none of
    // its own. The port has no default; five digits fit an int, and the range check below turns
    // away 0 and 99999.
    static const QRegularExpression form(QStringLiteral("^(mqtts?)://([A-Za-z0-9._-]+|\\[[0-9A-Fa-f:.]+\\]):([0-9]{1,5})$"));
    const QRegularExpressionMatch m = form.match(url);
    if (!m.hasMatch())
        return std::nullopt;
    const int port = m.captured(3).toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    return MqttBroker{m.captured(1) == QStringLiteral("mqtts"), m.captured(2), port};
}

// Every broker of a comma-separated list, or none when one of them is bad.
bool ParseUrls(const QString& urls, MqttConfig& config)
{
    QList<MqttBroker> brokers;
    // split gives at least one part, so brokers.first() below is there once the loop has passed; a
    // trailing comma gives an empty part, which ParseBroker refuses. config is written only after
    // the whole list has passed.
    for (const QString& url : urls.split(QLatin1Char(','))) {
        const std::optional<MqttBroker> broker = ParseBroker(url.trimmed());
        if (!broker)
            return false;
        for (const MqttBroker& other : brokers) {
            if (other.Url() == broker->Url())
                return false;
        }
        brokers << *broker;
    }
    config.tls = brokers.first().tls;
    config.host = brokers.first().host;
    config.port = brokers.first().port;
    config.others = brokers.mid(1);
    return true;
}

QString InFolder(const QString& folder, const QString& name)
{
    return QFileInfo(name).isAbsolute() ? name : QDir(folder).filePath(name);
}

} // namespace

QString MqttBroker::Url() const
{
    const QString scheme = tls ? QStringLiteral("mqtts") : QStringLiteral("mqtt");
    return QStringLiteral("%1://%2:%3").arg(scheme, host).arg(port);
}

QString MqttConfig::Url() const
{
    return MqttBroker{tls, host, port}.Url();
}

QList<MqttBroker> MqttConfig::Brokers() const
{
    return QList<MqttBroker>{MqttBroker{tls, host, port}} + others;
}

QString MqttConfig::Urls() const
{
    QStringList urls;
    for (const MqttBroker& broker : Brokers())
        urls << broker.Url();
    return urls.join(QLatin1Char(','));
}

MqttConfigResult ParseMqttConfig(const QByteArray& text, const QString& folder, const QString& defaultBench)
{
    MqttConfigResult result;
    if (text.contains('\0')) {
        result.problems << TelemetryTexts::NotText();
        result.stoppers = result.problems;
        return result;
    }
    MqttConfig config;
    QHash<QString, int> seen;
    // Kept apart so that a url that was written but bad is named by its own line and not again as
    // a missing one.
    bool urlGiven = false;
    bool urlGood = false;
    // Held back until the loop ends, since the default is built from bench, which may come on a
    // later line.
    QString prefix;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        auto problem = [&](const QString& what) { result.problems << TelemetryTexts::BadLine().arg(number).arg(what); };
        auto stopper = [&](const QString& what) {
            problem(what);
            result.stoppers << result.problems.last();
        };
        // Counted in bytes before trimming: 4096 pass, 4097 do not.
        if (lines[i].size() > MaxConfigLine) {
            problem(TelemetryTexts::LineTooLong().arg(MaxConfigLine));
            continue;
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder converts only when its result becomes a QString, so hasError() tells nothing
        // before this line. trimmed() also takes off the carriage return of Windows line ends.
        const QString line = QString(utf8(lines[i])).trimmed();
        // Taken as it is, a stray byte would become U+FFFD in a topic or a name.
        if (utf8.hasError()) {
            stopper(TelemetryTexts::NotUtf8());
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first = splits, so a value may hold more of them. A # starts a comment only at
        // the start of a line: username=a#b keeps a#b.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            problem(TelemetryTexts::NoEquals());
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (!Keys.contains(key)) {
            problem(TelemetryTexts::UnknownKey().arg(key));
            continue;
        }
        if (seen.contains(key)) {
            problem(TelemetryTexts::DuplicateKey().arg(key).arg(seen.value(key)));
            continue;
        }
        // Noted before the value is looked at: the first line with a key counts even when its
        // value is bad, and a later good one is still a duplicate.
        seen.insert(key, number);
        if (value.isEmpty()) {
            if (key == QStringLiteral("url")) {
                urlGiven = true;
                stopper(TelemetryTexts::EmptyValue().arg(key));
            } else {
                problem(TelemetryTexts::EmptyValue().arg(key));
            }
            continue;
        }
        if (key == QStringLiteral("url")) {
            urlGiven = true;
            urlGood = ParseUrls(value, config);
            if (!urlGood)
                stopper(TelemetryTexts::BadUrl());
        } else if (key == QStringLiteral("bench")) {
            if (IsPlainName(value))
                config.bench = value;
            else
                problem(TelemetryTexts::BadBench());
        } else if (key == QStringLiteral("prefix")) {
            if (IsPrefix(value))
                prefix = value;
            else
                problem(TelemetryTexts::BadPrefix());
        } else if (key == QStringLiteral("qos")) {
            if (value == QStringLiteral("0") || value == QStringLiteral("1"))
                config.qos = value.toInt();
            else
                problem(TelemetryTexts::BadQos());
        } else if (key == QStringLiteral("format")) {
            if (value == QStringLiteral("json"))
                config.format = PayloadFormat::Json;
            else if (value == QStringLiteral("influx"))
                config.format = PayloadFormat::Influx;
            else if (value == QStringLiteral("sparkplug"))
                config.format = PayloadFormat::Sparkplug;
            else
                problem(TelemetryTexts::BadFormat());
        } else if (key == QStringLiteral("group") || key == QStringLiteral("primary_host")) {
            if (!IsPlainName(value))
                problem(key == QStringLiteral("group") ? SparkplugTexts::BadGroup() : SparkplugTexts::BadPrimaryHost());
            else
                (key == QStringLiteral("group") ? config.group : config.primaryHost) = value;
        } else if (key == QStringLiteral("sync")) {
            if (const std::optional<OutboxSync> sync = ParseOutboxSync(value))
                config.sync = *sync;
            else
                problem(TelemetryTexts::BadSync().arg(OutboxSync{}.everyMs));
        } else if (key == QStringLiteral("username")) {
            config.username = value;
        } else if (key == QStringLiteral("password_file")) {
            const QString path = InFolder(folder, value);
            // As ssh does for a key: a password others may read is not used.
            if (const std::optional<QString> open = OpenToOthers(path)) {
                stopper(*open);
                continue;
            }
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                stopper(TelemetryTexts::FileUnreadable().arg(path));
                continue;
            }
            // Kept as bytes, undecoded. Only line ends are cut off, such as the one an editor
            // adds; spaces at the end stay part of the password.
            QByteArray password = file.read(MaxConfigLine);
            while (password.endsWith('\n') || password.endsWith('\r'))
                password.chop(1);
            if (password.isEmpty())
                stopper(TelemetryTexts::PasswordEmpty().arg(path));
            else
                config.password = password;
        } else {
            // ca_file, cert_file and key_file end up here. Only the path is checked and kept; what
            // the file holds is not looked at.
            const QString path = InFolder(folder, value);
            if (!QFileInfo(path).isReadable()) {
                stopper(TelemetryTexts::FileUnreadable().arg(path));
                continue;
            }
            if (key == QStringLiteral("ca_file"))
                config.caFile = path;
            else if (key == QStringLiteral("cert_file"))
                config.certFile = path;
            else
                config.keyFile = path;
        }
    }
    if (!urlGiven) {
        result.problems << TelemetryTexts::NoUrl();
        result.stoppers << TelemetryTexts::NoUrl();
    }
    // Checked after the loop, because format= may stand below the keys it makes useless. seen
    // holds a key even when its value was refused, so it is still named with its line.
    if (config.format != PayloadFormat::Sparkplug) {
        for (const QString& key : {QStringLiteral("group"), QStringLiteral("primary_host")}) {
            if (seen.contains(key))
                result.problems << TelemetryTexts::BadLine().arg(seen.value(key)).arg(SparkplugTexts::SparkplugOnly().arg(key));
        }
    } else if (config.group.isEmpty()) {
        // Not a setting that can work as written: a service stops on it.
        result.problems << SparkplugTexts::NoGroup();
        result.stoppers << SparkplugTexts::NoGroup();
        return result;
    }
    if (!urlGood)
        return result;
    // A default name that would not do as a topic level gives way to the fixed one. With bench=b1
    // and no prefix, the prefix becomes vx2810/b1.
    if (config.bench.isEmpty())
        config.bench = IsPlainName(defaultBench) ? defaultBench : QStringLiteral("bench");
    config.prefix = prefix.isEmpty() ? QStringLiteral("vx2810/") + config.bench : prefix;
    result.config = config;
    return result;
}

// A missing file gives an empty result, neither config nor problem; one that exists but will not
// open is a stopper, so a caller can tell the two apart.
MqttConfigResult LoadMqttConfig(const QString& folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("mqtt.ini")));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, {TelemetryTexts::IniUnreadable()}, {TelemetryTexts::IniUnreadable()}};
    // One line too long is named; a file far beyond any real one is not read on.
    const QByteArray text = file.read(1 << 20);
    // The machine's name up to its first dot is the default bench: bench3.example gives bench3.
    return ParseMqttConfig(text, folder, QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0));
}
