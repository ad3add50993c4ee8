/*
 * Feeds outbox entries to the sender under rising tokens and matches the answers back to them. A
 * failure rewinds the outbox rather than resending single messages. Nothing is sent while the
 * window is closed.
 */
#include "telemetry/SendWindow.h"

#include <algorithm>

SendWindow::SendWindow(Outbox& outbox, MqttSender& sender) : outbox_(outbox), sender_(sender) {}

void SendWindow::Open()
{
    open_ = true;
    Restart();
    Pump();
}

void SendWindow::Close()
{
    open_ = false;
    Restart();
}

void SendWindow::Restart()
{
    // Tokens only rise: an answer to one forgotten here finds nothing.
    inFlight_.clear();
    outbox_.Rewind();
}

SendWindow::Item* SendWindow::Find(std::uint64_t token)
{
    // Tokens are appended in rising order and leave from the front or all at once, so the deque
    // stays sorted.
    const auto found = std::lower_bound(inFlight_.begin(), inFlight_.end(), token,
                                        [](const Item& item, std::uint64_t t) { return item.token < t; });
    return found != inFlight_.end() && found->token == token ? &*found : nullptr;
}

void SendWindow::Pump()
{
    while (open_ && inFlight_.size() < Size) {
        const QList<OutboxItem> items = outbox_.Take(int(Size - inFlight_.size()));
        if (items.isEmpty())
            return;
        for (const OutboxItem& item : items) {
            const std::uint64_t token = nextToken_++;
            if (!sender_.Send(item.entry, token)) {
                // Sent again, in order, once the client takes messages again.
                Restart();
                return;
            }
            inFlight_.push_back({token, item.end, false});
        }
    }
}

void SendWindow::Delivered(std::uint64_t token)
{
    Item* item = Find(token);
    if (!item)
        return;
    item->done = true;
    // With 5, 6 and 7 in flight, an answer to 6 only marks it; the answer to 5 then acknowledges
    // both and stops at 7.
    while (!inFlight_.empty() && inFlight_.front().done) {
        outbox_.Acknowledge(inFlight_.front().end);
        ++published_;
        inFlight_.pop_front();
    }
    Pump();
}

void SendWindow::Refused(std::uint64_t token)
{
    // The first refusal forgets the whole batch, so later refusals from it cause no further
    // restart.
    if (!Find(token))
        return;
    Restart();
    Pump();
}
