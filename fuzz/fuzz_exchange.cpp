// One request/response exchange over a scripted port, fed arbitrary reply bytes.
//
// Input: flags, stale length, request length (through the acquisition: the
// register count), reply length (RThreshold; through the acquisition: the
// start address), then the stale bytes waiting before the exchange, the
// request (not through the acquisition, which builds its own) and the reply.
// Flags: bits 0-1 the exchange (poll, parameter read, parameter write, poll
// through the acquisition); bit 2 a closed port; bits 3-5 the one property
// the port refuses (6: none, 7: the device goes away during the wait); bits
// 6-7 when the reply arrives (with the request, during the wait, half each,
// its first byte with the request and the rest during the wait).

#include "Check.h"
#include "Expected.h"
#include "TileRecorder.h"

#include "FakeSerialComponent.h"
#include "RecordingExchangeView.h"

#include "acquisition/Acquisition.h"
#include "acquisition/DoData.h"
#include "codec/Frames.h"
#include "exchange/Exchange.h"
#include "exchange/ExchangeGate.h"
#include "exchange/ExchangeRecords.h"

#include <QTimer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

enum class Path { Poll, Read, Write, Acquisition };

struct Script {
    Path path;
    bool closed;
    QString refused; // property name, empty: none
    bool vanish;
    int arrival;
    QByteArray stale;
    QByteArray request;
    std::uint8_t registerCount;
    int replyLength;
    QByteArray reply;
};

const char* const Properties[] = {"InputLen", "InBufferCount", "InputMode", "RThreshold", "Output", "Input"};

std::optional<Script> Parse(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return std::nullopt;
    Script s;
    const std::uint8_t flags = data[0];
    s.path = static_cast<Path>(flags & 3);
    s.closed = flags & 4;
    const int refusal = flags >> 3 & 7;
    s.refused = refusal < 6 ? QString::fromLatin1(Properties[refusal]) : QString();
    s.vanish = refusal == 7;
    s.arrival = flags >> 6;
    s.registerCount = data[2];
    s.replyLength = data[3];
    const char* rest = reinterpret_cast<const char*>(data + 4);
    std::size_t left = size - 4;
    const std::size_t staleLength = std::min<std::size_t>(data[1] % 32, left);
    s.stale = QByteArray(rest, qsizetype(staleLength));
    rest += staleLength;
    left -= staleLength;
    if (s.path != Path::Acquisition) {
        const std::size_t requestLength = std::min<std::size_t>(data[2], left);
        s.request = QByteArray(rest, qsizetype(requestLength));
        rest += requestLength;
        left -= requestLength;
    }
    s.reply = QByteArray(rest, qsizetype(left));
    return s;
}

ExchangeKind KindOf(Path path)
{
    switch (path) {
    case Path::Read:
        return ExchangeKind::ParameterRead;
    case Path::Write:
        return ExchangeKind::ParameterWrite;
    case Path::Poll:
    case Path::Acquisition:
        break;
    }
    return ExchangeKind::MeasurementPoll;
}

// What the exchange must come to, worked out from the profile and the script.
struct Expected {
    bool sent = false;
    bool waited = false;      // got past Output to the wait
    bool interpreted = false; // got to the end
    QByteArray reply;
    QStringList failedSteps;
};

Expected Expect(const ExchangeProfile& profile, const Script& s, const QByteArray& atOutput,
                const QByteArray& duringWait)
{
    Expected e;
    if (s.closed)
        return e;
    std::vector<QString> steps = {"InputLen", "InBufferCount", "InputMode"};
    if (profile.setsRThreshold)
        steps.push_back("RThreshold");
    steps.push_back("Output");
    const std::size_t afterOutput = steps.size();
    steps.push_back("InBufferCount");
    steps.push_back("Input");
    bool discarded = true;
    bool inputOk = true;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const bool fails = steps[i] == s.refused || (s.vanish && i >= afterOutput);
        if (i == afterOutput)
            e.waited = true;
        if (fails) {
            e.failedSteps.append(steps[i]);
            if (i == 1)
                discarded = false;
            if (steps[i] == "Input")
                inputOk = false;
            if (!profile.passOverFailures)
                return e;
        } else if (steps[i] == "Output") {
            e.sent = true;
        }
    }
    e.interpreted = true;
    if (inputOk && !s.vanish)
        e.reply = (discarded ? QByteArray() : s.stale) + (e.sent ? atOutput : QByteArray()) + duringWait;
    return e;
}

std::uint8_t PollStation(const Script& s)
{
    return s.reply.isEmpty() ? 2 : std::uint8_t(s.reply[0]);
}

// The 8-byte read request of the poll, built apart from the acquisition.
QByteArray PollRequest(const Script& s)
{
    const QByteArray request =
        BuildReadRequest(PollStation(s), 3, std::uint8_t(s.replyLength), s.registerCount);
    VX_CHECK(request.size() == 8);
    return request;
}

QStringList StepsOf(const QStringList& failures)
{
    QStringList steps;
    for (const QString& failure : failures)
        steps.append(failure.section(u':', 0, 0));
    return steps;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<Script> parsed = Parse(data, size);
    if (!parsed)
        return 0;
    const Script& s = *parsed;
    const ExchangeProfile& profile = ProfileFor(KindOf(s.path));

    // Split of the reply between the moment the request goes out and the wait.
    const qsizetype splits[] = {s.reply.size(), 0, s.reply.size() / 2,
                                std::min<qsizetype>(1, s.reply.size())};
    const QByteArray atOutput = s.reply.left(splits[s.arrival]);
    const QByteArray duringWait = s.reply.mid(splits[s.arrival]);

    FakeSerialComponent port;
    port.open = !s.closed;
    port.received = port.open ? s.stale : QByteArray();
    if (!s.refused.isEmpty())
        port.refuse.insert(s.refused);
    port.onOutput = [&](const QByteArray&) { port.Arrive(atOutput); };
    QList<std::int32_t> waits;
    const Delay delay = [&](std::int32_t ms) {
        if (waits.isEmpty()) {
            if (s.vanish)
                port.Vanish();
            port.Arrive(duringWait);
        }
        waits.append(ms);
        return true;
    };
    RecordingExchangeView view;
    TileRecorder tiles;
    ExchangeRecords records;
    QList<ExchangeRecord> told;
    QObject::connect(&records, &ExchangeRecords::Ended, [&](const ExchangeRecord& r) { told.append(r); });
    const Expected e = Expect(profile, s, atOutput, duringWait);
    const QByteArray request = s.path == Path::Acquisition ? PollRequest(s) : s.request;

    std::vector<QByteArray> interpreted;
    int afterWaits = 0;
    if (s.path == Path::Acquisition) {
        // The poll as the console runs it: request built from the boxes' values,
        // reply decoded into the tiles with the count box read after the wait.
        ExchangeGate gate;
        QTimer timer;
        tiles.dataLength = QString::number(s.registerCount);
        Acquisition acquisition(port, view, records, tiles, gate, timer, delay, QLocale::c());
        acquisition.ReadModule(PollStation(s), 3, std::uint8_t(s.replyLength), s.registerCount, 0);
    } else {
        ExchangeSteps steps;
        steps.afterWait = [&] { ++afterWaits; };
        steps.interpret = [&](const QByteArray& reply) {
            interpreted.push_back(reply);
            return QList<std::uint16_t>{};
        };
        const ExchangeOutcome outcome =
            RunExchange(profile, s.request, s.replyLength, port, view, delay, records, steps);
        VX_CHECK(outcome.record.has_value() == e.sent);
        VX_CHECK(outcome.portOpen == !s.closed);
        VX_CHECK(outcome.sent == e.sent);
        VX_CHECK(StepsOf(outcome.failures) == e.failedSteps);
        VX_CHECK(outcome.reply == e.reply);
        VX_CHECK(outcome.receivedText == (e.interpreted ? ExpectedHex(e.reply) : QString()));
        VX_CHECK(outcome.receivedText.size() == 3 * outcome.reply.size() || !e.interpreted);

        // The interpreter sees exactly the bytes that arrived after the discard, once.
        VX_CHECK(interpreted.size() == (e.interpreted ? 1u : 0u));
        if (e.interpreted)
            VX_CHECK(interpreted.front() == e.reply);
    }

    // Sent: one request written, shown with three characters a byte, and told once.
    VX_CHECK(port.written.size() == (e.sent ? 1 : 0));
    VX_CHECK(told.size() == (e.sent ? 1 : 0));
    if (e.sent) {
        VX_CHECK(told.front().request == request);
        VX_CHECK(told.front().reply == e.reply);
        VX_CHECK(told.front().late.isEmpty());
        VX_CHECK(told.front().verdict == JudgeReply(request, e.reply));
    }
    VX_CHECK(view.commandTexts.front().isEmpty());
    VX_CHECK(view.command == (e.waited ? ExpectedSentText(request) : QString()));
    VX_CHECK(view.command.size() == (e.waited ? 3 * request.size() : 0));
    if (e.sent)
        VX_CHECK(port.written.front() == request);

    // Received: the reply's hex text, empty when nothing arrived; the write shows none.
    VX_CHECK(view.stateTexts.front().isEmpty());
    const QString received = e.interpreted && profile.showsReply ? ExpectedHex(e.reply) : QString();
    VX_CHECK(view.state == received);
    VX_CHECK(view.state.size() == (received.isEmpty() ? 0 : 3 * e.reply.size()));
    if (e.reply.isEmpty())
        VX_CHECK(view.state.isEmpty());

    // Waits, lamp and counter.
    // The waits of the profile; then, for a reply not whole, one as long again.
    QList<std::int32_t> expectedWaits;
    if (e.waited) {
        expectedWaits.append(profile.firstWait);
        if (profile.secondWait > 0)
            expectedWaits.append(profile.secondWait);
        const bool replyTaken = e.interpreted && s.refused != "Input" && !s.vanish;
        if (e.sent && replyTaken && !IsComplete(JudgeReply(request, e.reply)))
            expectedWaits.append(profile.firstWait + profile.secondWait);
    }
    VX_CHECK(waits == expectedWaits);
    // The caller's step after the waits runs once when the exchange got that far: the poll's counter.
    if (s.path == Path::Acquisition)
        VX_CHECK(tiles.counter == (e.waited ? QStringLiteral("1") : QString()));
    else
        VX_CHECK(afterWaits == (e.waited ? 1 : 0));
    if (s.closed)
        VX_CHECK(view.lamp ==
                 (profile.lampOnClosedPort ? std::optional<Lamp>(Lamp::NotConnected) : std::nullopt));
    else
        VX_CHECK(view.lamp == (profile.connectedLampBetween && e.waited ? Lamp::Connected : Lamp::Yellow));
    if (profile.setsRThreshold && e.waited && s.refused != "RThreshold")
        VX_CHECK(port.rThreshold == (s.path == Path::Acquisition ? 2 * s.registerCount + 5 : s.replyLength));

    // The poll's reply in the tiles: only through the acquisition, and as its decoder reads it.
    if (s.path == Path::Acquisition) {
        const Readings readings = e.interpreted ? DoData(e.reply, s.registerCount, QLocale::c()) : Readings{};
        VX_CHECK(tiles.tiles == readings);
        for (int k = 0; k < 4; ++k) {
            const auto& reading = readings[static_cast<std::size_t>(k)];
            if (reading)
                VX_CHECK(*reading ==
                         ExpectedReading(
                             ReplyRegister(reinterpret_cast<const unsigned char*>(e.reply.constData()), k),
                             QLocale::c()));
        }
    } else {
        VX_CHECK(tiles.readingsSet == 0);
    }
    // txtState: emptied, then the reply's text once, by the exchange alone.
    QStringList states = {QString()};
    if (e.interpreted && profile.showsReply)
        states.append(ExpectedHex(e.reply));
    VX_CHECK(view.stateTexts == states);
    return 0;
}
