// mqtt.ini. Input: the file's bytes. Parsing never fails hard: a config that
// comes out names brokers each with a host and a port in range and none
// twice, a bench and prefix without wildcards or U+FFFD, a qos of 0 or 1 and a
// sync policy within its bounds; each problem names a line of the file or the
// file as a whole, and what stops the settings is among the problems.

#include "Check.h"

#include "telemetry/MqttConfig.h"

#include <QSet>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty folder: file names in the input name nothing that exists.
    static QTemporaryDir folder;
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const MqttConfigResult r = ParseMqttConfig(text, folder.path(), QStringLiteral("bench"));
    VX_CHECK(r.problems.size() <= text.count('\n') + 2);
    for (const QString& stopper : r.stoppers)
        VX_CHECK(r.problems.contains(stopper));
    if (!r.config) {
        VX_CHECK(!r.stoppers.isEmpty());
        return 0;
    }
    const MqttConfig& c = *r.config;
    QSet<QString> urls;
    for (const MqttBroker& broker : c.Brokers()) {
        VX_CHECK(!broker.host.isEmpty() && broker.port > 0 && broker.port < 65536);
        VX_CHECK(!broker.host.contains(QChar(0xFFFD)));
        urls.insert(broker.Url());
    }
    VX_CHECK(urls.size() == c.Brokers().size());
    VX_CHECK(c.qos == 0 || c.qos == 1);
    VX_CHECK(!c.bench.isEmpty() && !c.bench.contains(u'+') && !c.bench.contains(u'#') && !c.bench.contains(u'/'));
    VX_CHECK(!c.prefix.isEmpty() && !c.prefix.contains(u'+') && !c.prefix.contains(u'#'));
    VX_CHECK(!c.prefix.contains(QChar(0xFFFD)) && !c.bench.contains(QChar(0xFFFD)));
    if (c.sync.kind == OutboxSync::Kind::Group)
        VX_CHECK(c.sync.everyMs >= 1 && c.sync.everyMs <= MaxSyncMs);
    return 0;
}
