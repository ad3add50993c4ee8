#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// Keeps exchanges from overlapping. An operation (one exchange, or a whole
// per-row operation) holds the gate while it runs, including the event
// processing of its waits, but not while one of its message boxes is open.
//
// Work that comes in while the gate is held runs only after the holder has
// returned to the event loop: a box opened on the holder's stack would keep
// the holder's timer from firing again, and a dialog opened inside a wait
// would keep the wait itself from ending.
class ExchangeGate {
public:
    using Operation = std::function<void()>;
    // Runs an operation from the event loop, once the caller's stack has unwound.
    using Post = std::function<void(Operation)>;

    // Without post, operations are posted to this thread's event loop.
    explicit ExchangeGate(Post post = {});
    ExchangeGate(const ExchangeGate&) = delete;
    ExchangeGate& operator=(const ExchangeGate&) = delete;

    bool Busy() const;

    // An operator's click: runs now, or when the gate is held, is queued once
    // under key and runs, holding the gate, right after the running operation.
    void RunClick(const QString& key, Operation op);

    // A click whose work opens a dialog or box of its own and sends nothing:
    // runs as RunClick does, but never holds the gate, so that polling goes
    // on behind its dialog. An empty key queues every call.
    void WhenFree(const QString& key, Operation op);

    // A timer tick: runs now, or is dropped when the gate is held or clicks
    // are waiting to run. Returns whether it ran.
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
        bool holds;
    };

    void Queue(const QString& key, Operation op, bool holds);
    void Hold(const Operation& op);
    void PostNext();
    void RunNext();

    Post post_;
    QObject context_; // ends the posted runs with the gate
    bool busy_ = false;
    bool posted_ = false;
    QList<QueuedClick> queue_;
};
