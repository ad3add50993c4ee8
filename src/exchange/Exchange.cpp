#include "exchange/Exchange.h"

#include "codec/HexText.h"
#include "codec/LineTiming.h"
#include "exchange/ExchangeRecords.h"
#include "shared/MonotonicClock.h"
#include "transport/LineSettings.h"

namespace {

const ExchangeProfile MeasurementPollProfile{ExchangeKind::MeasurementPoll,
                                             /*lampOnClosedPort*/ true,
                                             /*passOverFailures*/ true,
                                             /*setsRThreshold*/ true,
                                             /*firstWait*/ 100,
                                             /*connectedLampBetween*/ true,
                                             /*secondWait*/ 100,
                                             /*showsReply*/ true};

const ExchangeProfile ParameterReadProfile{ExchangeKind::ParameterRead,
                                           /*lampOnClosedPort*/ false,
                                           /*passOverFailures*/ true,
                                           /*setsRThreshold*/ true,
                                           /*firstWait*/ 200,
                                           /*connectedLampBetween*/ false,
                                           /*secondWait*/ 0,
                                           /*showsReply*/ true};

// The read after a write, to see what the instrument keeps: an exchange of
// its own that leaves the boxes and the lamp as the write left them.
const ExchangeProfile ParameterReadBackProfile{ExchangeKind::ParameterReadBack,
                                               /*lampOnClosedPort*/ false,
                                               /*passOverFailures*/ true,
                                               /*setsRThreshold*/ true,
                                               /*firstWait*/ 200,
                                               /*connectedLampBetween*/ false,
                                               /*secondWait*/ 0,
                                               /*showsReply*/ false};

// The write has no guard: the first refused step ends it.
const ExchangeProfile ParameterWriteProfile{ExchangeKind::ParameterWrite,
                                            /*lampOnClosedPort*/ false,
                                            /*passOverFailures*/ false,
                                            /*setsRThreshold*/ false,
                                            /*firstWait*/ 200,
                                            /*connectedLampBetween*/ false,
                                            /*secondWait*/ 0,
                                            /*showsReply*/ false};

// Records refused steps and tells whether the exchange goes on after one.
class Refusals {
public:
    Refusals(const ExchangeProfile& profile, ExchangeOutcome& outcome) : profile_(profile), outcome_(outcome)
    {
    }

    bool Continue(const char* step, const QString& error)
    {
        if (error.isEmpty())
            return true;
        outcome_.failures.append(QLatin1String(step) + QStringLiteral(": ") + error);
        return profile_.passOverFailures;
    }

private:
    const ExchangeProfile& profile_;
    ExchangeOutcome& outcome_;
};

std::int64_t FrameGapOf(const SerialComponent& port)
{
    const std::optional<LineSettings> settings = ParseLineSettings(port.Settings());
    return FrameGapMicros(settings ? settings->baudRate : LineSettings{}.baudRate);
}

// After a wait that brought no whole reply: listens as long again, and on
// while bytes keep coming closer together than the frame gap (at most as
// long again), then takes what came. False when quitting cut it short.
bool ListenForLateReply(const ExchangeProfile& profile, SerialComponent& port, const Delay& delay,
                        QByteArray& late)
{
    const std::int32_t listen = profile.firstWait + profile.secondWait;
    if (!delay(listen))
        return false;
    const std::int64_t gap = FrameGapOf(port);
    const auto gapMs = static_cast<std::int32_t>((gap + 999) / 1000);
    for (std::int32_t extra = 0; extra < listen; extra += gapMs) {
        const std::optional<std::int64_t> last = port.Moments().lastByte;
        if (!last || MonotonicMicros() - *last >= gap)
            break;
        if (!delay(gapMs))
            return false;
    }
    const CommValue<QByteArray> input = port.Input();
    if (input.ok())
        late = input.value;
    return true;
}

} // namespace

const ExchangeProfile& ProfileFor(ExchangeKind kind)
{
    switch (kind) {
    case ExchangeKind::MeasurementPoll:
        return MeasurementPollProfile;
    case ExchangeKind::ParameterRead:
    // The scanner runs its probes itself; asked for, they read as a parameter read does.
    case ExchangeKind::ScanProbe:
        return ParameterReadProfile;
    case ExchangeKind::ParameterReadBack:
        return ParameterReadBackProfile;
    case ExchangeKind::ParameterWrite:
        break;
    }
    return ParameterWriteProfile;
}

ExchangeOutcome RunExchange(const ExchangeProfile& profile, const QByteArray& request, int replyLength,
                            SerialComponent& port, ExchangeView& view, const Delay& delay,
                            ExchangeRecords& records, const ExchangeSteps& added)
{
    ExchangeOutcome outcome;
    Refusals steps(profile, outcome);

    view.SetStateText(QString());
    view.SetCommandText(QString());

    outcome.portOpen = port.PortOpen();
    if (!outcome.portOpen) {
        if (profile.lampOnClosedPort)
            view.BringToFront(Lamp::NotConnected);
        return outcome;
    }
    view.BringToFront(Lamp::Yellow);

    if (!steps.Continue("InputLen", port.SetInputLen(0).error))
        return outcome;
    if (!steps.Continue("InBufferCount", port.SetInBufferCount(0).error))
        return outcome;
    if (!steps.Continue("InputMode", port.SetInputMode(1).error))
        return outcome;
    if (profile.setsRThreshold && !steps.Continue("RThreshold", port.SetRThreshold(replyLength).error))
        return outcome;

    const CommStatus output = port.SetOutput(request);
    outcome.sent = output.ok();
    if (!steps.Continue("Output", output.error))
        return outcome;
    QList<std::uint16_t> registers;
    bool replyTaken = false;
    // Whichever way it ends from here, the request went out: its record is
    // told, unless quitting cut the exchange short.
    const auto done = [&] {
        QByteArray late;
        if (outcome.sent && replyTaken && !outcome.cut && port.PortOpen()
            && !IsComplete(JudgeReply(request, outcome.reply)))
            outcome.cut = !ListenForLateReply(profile, port, delay, late);
        if (outcome.sent && !outcome.cut) {
            const LineMoments m = port.Moments();
            outcome.record = records.Publish(
                BuildRecord(profile.kind, request, outcome.reply, late, registers,
                            {m.discardedAt, m.written, m.drained, m.firstByte, m.lastByte}, m.discarded));
        }
        return outcome;
    };
    view.SetCommandText(SentFrameText(request));

    const auto wait = [&](std::int32_t ms) {
        if (delay && !delay(ms))
            outcome.cut = true;
    };
    wait(profile.firstWait);
    if (profile.connectedLampBetween)
        view.BringToFront(Lamp::Connected);
    if (profile.secondWait > 0)
        wait(profile.secondWait);
    if (added.afterWait)
        added.afterWait();

    if (!steps.Continue("InBufferCount", port.InBufferCount().error))
        return done();
    const CommValue<QByteArray> input = port.Input();
    if (!steps.Continue("Input", input.error))
        return done();
    if (input.ok())
        outcome.reply = input.value;
    replyTaken = input.ok();

    if (added.interpret)
        registers = added.interpret(outcome.reply);
    outcome.receivedText = ShowHex(outcome.reply);
    if (profile.showsReply)
        view.SetStateText(outcome.receivedText);
    return done();
}
