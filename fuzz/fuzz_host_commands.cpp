// What a Sparkplug B host sends the edge node. Input: a selector byte (even:
// the NCMD reader, odd: the primary host's STATE), then the payload. A command
// that was not read is never a rebirth and always says why; a rebirth read
// makes the edge node's births, an NBIRTH at seq 0 first; a state not read
// says why and leaves the edge node live, as does a stale one.

#include "Check.h"

#include "SparkplugPayload.pb.h"
#include "telemetry/sparkplug/EdgeNode.h"
#include "telemetry/sparkplug/HostMessages.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    static QTemporaryDir dir;
    const SparkplugNames names{QStringLiteral("G"), QStringLiteral("B1"), QStringLiteral("scada")};
    EdgeNode node(names, dir.filePath(QStringLiteral("bdseq")));
    node.Hear(HostStateTopic(names), "{\"online\":true,\"timestamp\":1}", 0, 1);
    node.Connected(0, 1);
    VX_CHECK(node.Live());

    if (data[0] % 2 == 0) {
        const NodeCommand command = ReadNodeCommand(payload);
        vx::sparkplug::Payload parsed;
        const bool readable = payload.size() <= MaxHostMessage && parsed.ParseFromArray(payload.constData(), int(payload.size()));
        VX_CHECK(readable || (!command.rebirth && command.problems.size() == 1));
        const EdgeNode::Heard heard = node.Hear(NodeTopic(names, NodeMessage::Command), payload, 0, 1);
        VX_CHECK(heard.births.isEmpty() != command.rebirth);
        VX_CHECK(heard.problems.size() == command.problems.size());
        if (command.rebirth) {
            vx::sparkplug::Payload birth;
            VX_CHECK(birth.ParseFromArray(heard.births[0].payload.constData(), int(heard.births[0].payload.size())));
            VX_CHECK(birth.seq() == 0);
            VX_CHECK(heard.births[0].topic == NodeTopic(names, NodeMessage::Birth));
        }
    } else {
        const HostStateRead read = ReadHostState(payload);
        VX_CHECK(read.state.has_value() == read.problem.isEmpty());
        const EdgeNode::Heard heard = node.Hear(HostStateTopic(names), payload, 0, 1);
        VX_CHECK(heard.problems.isEmpty() == read.state.has_value());
        // A state older than the one taken (timestamp 1) is passed over.
        const bool offline = read.state && !read.state->online && read.state->timestampMs >= 1;
        VX_CHECK(node.Live() == !offline);
        VX_CHECK(heard.births.isEmpty()); // already live: no new births
    }
    return 0;
}
