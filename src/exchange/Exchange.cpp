#include "exchange/Exchange.h"

#include "codec/HexText.h"

namespace {

const ExchangeProfile MeasurementPollProfile{/*lampOnClosedPort*/ true,
                                             /*passOverFailures*/ true,
                                             /*setsRThreshold*/ true,
                                             /*firstWait*/ 100,
                                             /*connectedLampBetween*/ true,
                                             /*secondWait*/ 100,
                                             /*showsReply*/ true};

const ExchangeProfile ParameterReadProfile{/*lampOnClosedPort*/ false,
                                           /*passOverFailures*/ true,
                                           /*setsRThreshold*/ true,
                                           /*firstWait*/ 200,
                                           /*connectedLampBetween*/ false,
                                           /*secondWait*/ 0,
                                           /*showsReply*/ true};

// The write has no guard: the first refused step ends it.
const ExchangeProfile ParameterWriteProfile{/*lampOnClosedPort*/ false,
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

} // namespace

const ExchangeProfile& ProfileFor(ExchangeKind kind)
{
    switch (kind) {
    case ExchangeKind::MeasurementPoll:
        return MeasurementPollProfile;
    case ExchangeKind::ParameterRead:
        return ParameterReadProfile;
    case ExchangeKind::ParameterWrite:
        break;
    }
    return ParameterWriteProfile;
}

ExchangeOutcome RunExchange(const ExchangeProfile& profile, const QByteArray& request, int replyLength,
                            SerialComponent& port, ExchangeView& view, const Delay& delay,
                            const ExchangeSteps& added)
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
    // Whichever way it ends from here, the view hears what became of a
    // request that went out (a refused one is passed over by the poll).
    const auto done = [&] {
        if (outcome.sent)
            view.ExchangeDone(request, outcome.reply);
        return outcome;
    };
    view.SetCommandText(SentFrameText(request));

    if (delay)
        delay(profile.firstWait);
    if (profile.connectedLampBetween)
        view.BringToFront(Lamp::Connected);
    if (profile.secondWait > 0 && delay)
        delay(profile.secondWait);
    if (added.afterWait)
        added.afterWait();

    if (!steps.Continue("InBufferCount", port.InBufferCount().error))
        return done();
    const CommValue<QByteArray> input = port.Input();
    if (!steps.Continue("Input", input.error))
        return done();
    if (input.ok())
        outcome.reply = input.value;

    if (added.interpret)
        added.interpret(outcome.reply);
    outcome.receivedText = ShowHex(outcome.reply);
    if (profile.showsReply)
        view.SetStateText(outcome.receivedText);
    return done();
}
