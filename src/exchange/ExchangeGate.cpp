#include "exchange/ExchangeGate.h"

#include <algorithm>
#include <utility>

bool ExchangeGate::Busy() const
{
    return busy_;
}

void ExchangeGate::RunClick(const QString& key, Operation op)
{
    if (busy_) {
        const bool queued = std::any_of(queue_.cbegin(), queue_.cend(),
                                        [&key](const QueuedClick& click) { return click.key == key; });
        if (!queued)
            queue_.append({key, std::move(op)});
        return;
    }
    RunHeldThenQueued(op);
}

bool ExchangeGate::RunTick(const Operation& op)
{
    if (busy_)
        return false;
    RunHeldThenQueued(op);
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
    if (op)
        op();
}

void ExchangeGate::RunHeldThenQueued(const Operation& op)
{
    Hold(op);
    // Clicks that came in while an operation ran, also those queued by the
    // queued ones, run in order of arrival, each holding the gate.
    while (!queue_.isEmpty()) {
        const QueuedClick next = queue_.takeFirst();
        Hold(next.op);
    }
}

void ExchangeGate::Hold(const Operation& op)
{
    struct Release {
        bool& busy;
        ~Release() { busy = false; }
    };
    busy_ = true;
    Release release{busy_};
    if (op)
        op();
}
