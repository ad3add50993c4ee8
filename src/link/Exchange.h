#pragma once

#include "link/SerialComponent.h"
#include "link/TickDelay.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

enum class Lamp { NotConnected, Yellow, Connected };

// What an exchange shows. The main window implements it.
class ExchangeView {
public:
    virtual ~ExchangeView() = default;
    virtual void SetCommandText(const QString& text) = 0; // txtCommand: sent frame
    virtual void SetStateText(const QString& text) = 0;   // txtState: received frame
    virtual void BringToFront(Lamp lamp) = 0;
    virtual void AdvanceCounter() = 0; // lblCounter + 1
};

enum class ExchangeKind { MeasurementPoll, ParameterRead, ParameterWrite };

// The points in which the three exchanges differ.
struct ExchangeProfile {
    ExchangeKind kind;
    bool lampOnClosedPort;     // imgNotConnected to the front when the port is closed
    bool passOverFailures;     // a refused step is passed over; otherwise it ends the exchange
    bool setsRThreshold;       // RThreshold <- expected reply length
    std::int32_t firstWait;    // ms
    bool connectedLampBetween; // imgConnected to the front after the first wait
    std::int32_t secondWait;   // ms, 0: no second wait
    bool advancesCounter;
    bool showsReply; // txtState <- ShowHex(reply); otherwise only returned
};

const ExchangeProfile& ProfileFor(ExchangeKind kind);

struct ExchangeOutcome {
    bool portOpen = false; // the port was open at the start
    bool sent = false;     // Output accepted the request
    QByteArray reply;      // every byte taken after the wait
    QString receivedText;  // ShowHex(reply)
    QStringList failures;  // refused steps, in order
};

// Called with the reply after the wait, before its text is shown.
using Interpreter = std::function<void(const QByteArray& reply)>;

// One request/response exchange: empty the frame boxes, check the port,
// discard waiting input, write the request, show it, wait, take what arrived,
// interpret it, show it.
ExchangeOutcome RunExchange(const ExchangeProfile& profile, const QByteArray& request, int replyLength,
                            SerialComponent& port, ExchangeView& view, const Delay& delay,
                            const Interpreter& interpret = {});
