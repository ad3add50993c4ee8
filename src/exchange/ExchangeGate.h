#pragma once

#include <QList>
#include <QString>

#include <functional>

// Keeps exchanges from overlapping. An operation (one exchange, or a whole
// per-row operation) holds the gate while it runs, including the event
// processing of its waits, but not while one of its message boxes is open.
class ExchangeGate {
public:
    using Operation = std::function<void()>;

    bool Busy() const;

    // An operator's click: runs now, or when the gate is held, is queued once
    // under key and runs right after the running operation.
    void RunClick(const QString& key, Operation op);

    // A timer tick: runs now, or is dropped when the gate is held. Returns
    // whether it ran.
    bool RunTick(const Operation& op);

    // Runs op, a message box, with the gate open, and holds it again after:
    // ticks and clicks that come while the box is open run as on a free gate.
    // A box's nested event loop unwinds only after an operation started
    // inside it has ended, so exchanges still never overlap.
    void Outside(const Operation& op);

private:
    struct QueuedClick {
        QString key;
        Operation op;
    };

    void RunHeldThenQueued(const Operation& op);
    void Hold(const Operation& op);

    bool busy_ = false;
    QList<QueuedClick> queue_;
};
