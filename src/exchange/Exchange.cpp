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
                                             /*showsReply*/ true,
                                             /*untilLastByte*/ false};

const ExchangeProfile LinePacedPoll{ExchangeKind::MeasurementPoll,
                                    /*lampOnClosedPort*/ true,
                                    /*passOverFailures*/ true,
                                    /*setsRThreshold*/ true,
                                    /*firstWait*/ 0,
                                    /*connectedLampBetween*/ true,
                                    /*secondWait*/ 0,
                                    /*showsReply*/ true,
                                    /*untilLastByte*/ true};

const ExchangeProfile ParameterReadProfile{ExchangeKind::ParameterRead,
                                           /*lampOnClosedPort*/ false,
                                           /*passOverFailures*/ true,
                                           /*setsRThreshold*/ true,
                                           /*firstWait*/ 200,
                                           /*connectedLampBetween*/ false,
                                           /*secondWait*/ 0,
                                           /*showsReply*/ true,
                                           /*untilLastByte*/ false};

// The read after a write, to see what the instrument keeps: an exchange of
// its own that leaves the boxes and the lamp as the write left them.
const ExchangeProfile ParameterReadBackProfile{ExchangeKind::ParameterReadBack,
                                               /*lampOnClosedPort*/ false,
                                               /*passOverFailures*/ true,
                                               /*setsRThreshold*/ true,
                                               /*firstWait*/ 200,
                                               /*connectedLampBetween*/ false,
                                               /*secondWait*/ 0,
                                               /*showsReply*/ false,
                                               /*untilLastByte*/ false};

// The write has no guard: the first refused step ends it.
const ExchangeProfile ParameterWriteProfile{ExchangeKind::ParameterWrite,
                                            /*lampOnClosedPort*/ false,
                                            /*passOverFailures*/ false,
                                            /*setsRThreshold*/ false,
                                            /*firstWait*/ 200,
                                            /*connectedLampBetween*/ false,
                                            /*secondWait*/ 0,
                                            /*showsReply*/ false,
                                            /*untilLastByte*/ false};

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

LineSettings SettingsOf(const SerialComponent& port)
{
    return ParseLineSettings(port.Settings()).value_or(LineSettings{});
}

std::int64_t FrameGapOf(const SerialComponent& port)
{
    return FrameGapMicros(SettingsOf(port).baudRate);
}

// From the request written to its longest reply whole, as the line's timing says.
std::int64_t ReplyWaitOf(const SerialComponent& port, qsizetype requestLength, int replyLength)
{
    const LineSettings s = SettingsOf(port);
    const int bits = CharacterBits(static_cast<int>(s.dataBits), s.parity != QSerialPort::NoParity,
                                   s.stopBits == QSerialPort::OneStop ? 1 : 2);
    return ReplyWaitMicros(s.baudRate, bits, static_cast<int>(requestLength), replyLength);
}

void Take(SerialComponent& port, QByteArray& into)
{
    const CommValue<QByteArray> input = port.Input();
    if (input.ok())
        into += input.value;
}

// At the line's pace: takes the reply as it comes, until it is whole, the
// port has closed or waitMicros are over. False when quitting cut it short.
bool AwaitReply(const QByteArray& request, std::int64_t waitMicros, SerialComponent& port,
                const AwaitEvents& await, QByteArray& reply)
{
    const std::int64_t deadline = MonotonicMicros() + waitMicros;
    for (;;) {
        Take(port, reply);
        if (IsComplete(JudgeReply(request, reply)) || !port.PortOpen())
            return true;
        const std::int64_t left = deadline - MonotonicMicros();
        if (left <= 0)
            return true;
        if (!await(left))
            return false;
    }
}

// At the line's pace, after a wait that brought no whole reply: listens on
// while bytes keep coming closer together than the frame gap (at most
// boundMicros), then takes what came. False when quitting cut it short.
bool AwaitQuietLine(SerialComponent& port, std::int64_t boundMicros, const AwaitEvents& await, QByteArray& late)
{
    const std::int64_t gap = FrameGapOf(port);
    const std::int64_t until = MonotonicMicros() + boundMicros;
    for (;;) {
        const std::optional<std::int64_t> last = port.Moments().lastByte;
        const std::int64_t at = MonotonicMicros();
        if (!last || at - *last >= gap || at >= until)
            break;
        if (!await(gap - (at - *last)))
            return false;
    }
    Take(port, late);
    return true;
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

const ExchangeProfile& LinePacedPollProfile()
{
    return LinePacedPoll;
}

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
                            ExchangeRecords& records, const ExchangeSteps& added, const AwaitEvents& await)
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
    const std::int64_t replyWait = profile.untilLastByte ? ReplyWaitOf(port, request.size(), replyLength) : 0;
    QList<std::uint16_t> registers;
    bool replyTaken = false;
    // Whichever way it ends from here, the request went out: its record is
    // told, unless quitting cut the exchange short.
    const auto done = [&] {
        QByteArray late;
        if (outcome.sent && replyTaken && !outcome.cut && port.PortOpen()
            && !IsComplete(JudgeReply(request, outcome.reply)))
            outcome.cut = profile.untilLastByte ? !AwaitQuietLine(port, replyWait, await, late)
                                                : !ListenForLateReply(profile, port, delay, late);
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
    // At the line's pace the reply is taken during the wait, as it comes.
    if (profile.untilLastByte && !AwaitReply(request, replyWait, port, await, outcome.reply))
        outcome.cut = true;
    if (!profile.untilLastByte)
        wait(profile.firstWait);
    if (profile.connectedLampBetween)
        view.BringToFront(Lamp::Connected);
    if (profile.secondWait > 0)
        wait(profile.secondWait);
    if (added.afterWait)
        added.afterWait();

    // At the line's pace a whole reply has been taken already: asking the
    // port again would only cost it a look at the line.
    if (profile.untilLastByte && IsComplete(JudgeReply(request, outcome.reply))) {
        replyTaken = true;
    } else {
        if (!steps.Continue("InBufferCount", port.InBufferCount().error))
            return done();
        const CommValue<QByteArray> input = port.Input();
        if (!steps.Continue("Input", input.error))
            return done();
        if (input.ok())
            outcome.reply += input.value;
        replyTaken = input.ok() || !outcome.reply.isEmpty();
    }

    if (added.interpret)
        registers = added.interpret(outcome.reply);
    outcome.receivedText = ShowHex(outcome.reply);
    if (profile.showsReply)
        view.SetStateText(outcome.receivedText);
    return done();
}
