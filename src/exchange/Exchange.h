#pragma once

#include "exchange/ExchangeRecord.h"
#include "exchange/ExchangeView.h"
#include "exchange/TickDelay.h"
#include "transport/SerialComponent.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class ExchangeRecords;

// The points in which the three exchanges differ.
struct ExchangeProfile {
    ExchangeKind kind;
    bool lampOnClosedPort;     // imgNotConnected to the front when the port is closed
    bool passOverFailures;     // a refused step is passed over; otherwise it ends the exchange
    bool setsRThreshold;       // RThreshold <- expected reply length
    std::int32_t firstWait;    // ms
    bool connectedLampBetween; // imgConnected to the front after the first wait
    std::int32_t secondWait;   // ms, 0: no second wait
    bool showsReply;           // txtState <- ShowHex(reply); otherwise only returned
    // Instead of the fixed waits, the wait ends at the reply's last byte, or
    // when the line's timing says no whole reply is coming.
    bool untilLastByte;
};

// The window's profiles, with their fixed waits.
const ExchangeProfile& ProfileFor(ExchangeKind kind);

// The measurement poll at the line's pace: the agent's.
const ExchangeProfile& LinePacedPollProfile();

struct ExchangeOutcome {
    bool portOpen = false; // the port was open at the start
    bool sent = false;     // Output accepted the request
    bool cut = false;      // quitting cut the wait short: no verdict
    QByteArray reply;      // every byte taken after the wait
    QString receivedText;  // ShowHex(reply)
    QStringList failures;  // refused steps, in order
    // Of a request that went out and was not cut short, as it was told.
    std::optional<ExchangeRecord> record;
};

// What the caller adds to an exchange, at fixed points of it.
struct ExchangeSteps {
    // After the waits, before the reply is taken: the poll's counter.
    std::function<void()> afterWait;
    // With the reply, before its text is shown: the decoding into the boxes.
    // Returns the registers it took from the reply, for the record.
    std::function<QList<std::uint16_t>(const QByteArray& reply)> interpret;
};

// One request/response exchange: empty the frame boxes, check the port,
// discard waiting input, write the request, show it, wait, take what arrived,
// interpret it, show it. txtState is written twice at most: emptied at the
// start and, when the profile shows the reply, given its text at the end.
//
// A reply that has not come whole by then is listened for once more as long
// as the wait, and until the line has been quiet for the frame gap; what
// comes is flushed, so that it is never the answer to the next request.
// Every exchange whose request went out ends in one record told to records.
// The fixed waits go through delay; a profile that goes on at the last byte
// waits through await, from one arrival to the next.
ExchangeOutcome RunExchange(const ExchangeProfile& profile, const QByteArray& request, int replyLength,
                            SerialComponent& port, ExchangeView& view, const Delay& delay,
                            ExchangeRecords& records, const ExchangeSteps& steps = {},
                            const AwaitEvents& await = AwaitEventLoop);
