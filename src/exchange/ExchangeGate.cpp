#include "exchange/ExchangeGate.h"

#include <QTimer>

#include <algorithm>
#include <utility>

ExchangeGate::ExchangeGate(Post post) : post_(std::move(post))
{
    if (!post_)
        post_ = [this](Operation op) { QTimer::singleShot(0, &context_, std::move(op)); };
}

bool ExchangeGate::Busy() const
{
    return busy_;
}

void ExchangeGate::RunClick(const QString& key, Operation op)
{
    if (busy_ || !queue_.isEmpty()) {
        Queue(key, std::move(op), true);
        return;
    }
    Hold(op);
}

void ExchangeGate::WhenFree(const QString& key, Operation op)
{
    if (busy_ || !queue_.isEmpty()) {
        Queue(key, std::move(op), false);
        return;
    }
    if (op)
        op();
}

bool ExchangeGate::RunTick(const Operation& op)
{
    if (busy_ || !queue_.isEmpty())
        return false;
    Hold(op);
    return true;
}

void ExchangeGate::Outside(const Operation& op)
{
    struct Restore {
        bool& busy;
        const bool held;
        ~Restore() { busy = held; }
    };
    const Restore restore{busy_, busy_};
    busy_ = false;
    PostNext();
    if (op)
        op();
}

void ExchangeGate::Queue(const QString& key, Operation op, bool holds)
{
    const bool queued = !key.isEmpty() && std::any_of(queue_.cbegin(), queue_.cend(), [&key](const QueuedClick& click) {
                            return click.key == key;
                        });
    if (!queued)
        queue_.append({key, std::move(op), holds});
    PostNext();
}

void ExchangeGate::Hold(const Operation& op)
{
    struct Release {
        ExchangeGate& gate;
        ~Release()
        {
            gate.busy_ = false;
            gate.PostNext();
        }
    };
    busy_ = true;
    const Release release{*this};
    if (op)
        op();
}

void ExchangeGate::PostNext()
{
    if (busy_ || posted_ || queue_.isEmpty())
        return;
    posted_ = true;
    post_([this] { RunNext(); });
}

// Clicks run one a turn of the event loop, in order of arrival. A turn that
// finds the gate held (a tick slipped in) leaves the click queued: the
// holder's release posts it again.
void ExchangeGate::RunNext()
{
    posted_ = false;
    if (busy_ || queue_.isEmpty())
        return;
    const QueuedClick next = queue_.takeFirst();
    if (next.holds) {
        Hold(next.op);
        return;
    }
    // The rest go on while its dialog is open.
    PostNext();
    if (next.op)
        next.op();
}
