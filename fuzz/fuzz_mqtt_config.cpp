// mqtt.ini's bytes: settings or problems, never a crash; what stops is a
// problem too; a broker list that is taken holds only well-formed, distinct brokers.

#include "Check.h"

#include "telemetry/MqttConfig.h"

#include <QByteArray>
#include <QSet>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const MqttConfigResult result = ParseMqttConfig(bytes, QStringLiteral("/nonexistent"), QStringLiteral("host"));
    for (const QString& stopper : result.stoppers)
        VX_CHECK(result.problems.contains(stopper));
    if (!result.config) {
        VX_CHECK(!result.stoppers.isEmpty());
        return 0;
    }
    QSet<QString> urls;
    for (const MqttBroker& broker : result.config->Brokers()) {
        VX_CHECK(broker.port >= 1 && broker.port <= 65535);
        VX_CHECK(!broker.host.isEmpty());
        VX_CHECK(!broker.host.contains(QChar(0xFFFD)));
        urls.insert(broker.Url());
    }
    VX_CHECK(urls.size() == result.config->Brokers().size());
    VX_CHECK(!result.config->prefix.contains(QChar(0xFFFD)) && !result.config->bench.contains(QChar(0xFFFD)));
    return 0;
}
