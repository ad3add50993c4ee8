#pragma once

#include "transport/LineMoments.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// Outcome of setting or reading one property. A refused property is an error
// value the caller may pass over; nothing here throws.
struct CommStatus {
    QString error; // empty: accepted
    bool ok() const { return error.isEmpty(); }
    static CommStatus Accepted() { return {}; }
    static CommStatus Refused(const QString& why)
    {
        return {why.isEmpty() ? QStringLiteral("refused") : why};
    }
};

template <class T> struct CommValue {
    T value{};
    QString error; // empty: value is valid
    bool ok() const { return error.isEmpty(); }
};

// The serial component with the property interface of the classic comm
// control. Its communication event does not exist: every transfer is polled.
class SerialComponent {
public:
    virtual ~SerialComponent() = default;

    // Port number n of "COM<n>"; the device behind it is resolved on opening.
    virtual CommStatus SetCommPort(std::int16_t number) = 0;
    virtual std::int16_t CommPort() const = 0;

    // Line settings text such as "9600,N,8,1".
    virtual CommStatus SetSettings(const QString& settings) = 0;
    virtual QString Settings() const = 0;

    // Reads false once the device has gone away (cable pulled).
    virtual bool PortOpen() const = 0;
    virtual CommStatus SetPortOpen(bool open) = 0;
    // Why the last opening was refused, for the operator; empty when it was
    // not refused or nothing more is known than that.
    virtual QString OpenRefusal() const { return {}; }

    virtual CommStatus SetInputMode(int mode) = 0;      // 1: binary
    virtual CommStatus SetInputLen(int length) = 0;     // 0: Input takes all waiting bytes
    virtual CommStatus SetInBufferCount(int count) = 0; // 0: discard waiting input
    virtual CommValue<int> InBufferCount() = 0;
    virtual CommStatus SetOutBufferCount(int count) = 0; // 0: discard pending output
    virtual CommStatus SetSThreshold(int threshold) = 0;
    virtual CommStatus SetRThreshold(int threshold) = 0;
    virtual int RThreshold() const = 0;

    virtual CommStatus SetOutput(const QByteArray& bytes) = 0;
    virtual CommValue<QByteArray> Input() = 0; // all waiting bytes, possibly none

    // The line's moments since the last discard of waiting input; a port that
    // cannot tell leaves them empty.
    virtual LineMoments Moments() const { return {}; }

    // The adapter hears its own transmission: the echo of each request is
    // dropped before the reply.
    virtual bool Echoing() const { return false; }
    // What the far end of a network line did wrong last; empty if nothing.
    virtual QString LineNote() const { return {}; }
    // Time the network adds to an exchange, from its measured round trips;
    // 0 on a local line, whose waits come from its speed alone.
    virtual std::int64_t NetworkDelayMicros() const { return 0; }
};
