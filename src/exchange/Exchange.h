#pragma once

#include "exchange/ExchangeView.h"
#include "exchange/TickDelay.h"
#include "transport/SerialComponent.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

enum class ExchangeKind { MeasurementPoll, ParameterRead, ParameterWrite };

// The points in which the three exchanges differ.
struct ExchangeProfile {
    bool lampOnClosedPort;     // imgNotConnected to the front when the port is closed
    bool passOverFailures;     // a refused step is passed over; otherwise it ends the exchange
    bool setsRThreshold;       // RThreshold <- expected reply length
    std::int32_t firstWait;    // ms
    bool connectedLampBetween; // imgConnected to the front after the first wait
    std::int32_t secondWait;   // ms, 0: no second wait
    bool showsReply;           // txtState <- ShowHex(reply); otherwise only returned
};

const ExchangeProfile& ProfileFor(ExchangeKind kind);

struct ExchangeOutcome {
    bool portOpen = false; // the port was open at the start
    bool sent = false;     // Output accepted the request
    QByteArray reply;      // every byte taken after the wait
    QString receivedText;  // ShowHex(reply)
    QStringList failures;  // refused steps, in order
};

// What the caller adds to an exchange, at fixed points of it.
struct ExchangeSteps {
    // After the waits, before the reply is taken: the poll's counter.
    std::function<void()> afterWait;
    // With the reply, before its text is shown: the decoding into the boxes.
    std::function<void(const QByteArray& reply)> interpret;
};

// One request/response exchange: empty the frame boxes, check the port,
// discard waiting input, write the request, show it, wait, take what arrived,
// interpret it, show it. txtState is written twice at most: emptied at the
// start and, when the profile shows the reply, given its text at the end.
ExchangeOutcome RunExchange(const ExchangeProfile& profile, const QByteArray& request, int replyLength,
                            SerialComponent& port, ExchangeView& view, const Delay& delay,
                            const ExchangeSteps& steps = {});
