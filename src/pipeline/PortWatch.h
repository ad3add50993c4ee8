#pragma once

#include "devices/ReconnectWatcher.h"

#include <QObject>
#include <QString>

#include <cstdint>

class ExchangeGate;
class QtSerialComponent;

// The open port's device going away and coming back: once it is gone its
// path is watched, and when it is there again the port is reopened with the
// number, speed and settings the component still holds, inside the gate.
class PortWatch : public QObject {
    Q_OBJECT

public:
    PortWatch(QtSerialComponent& port, ExchangeGate& gate);

    // The owner reopens or switches the port itself: the wait is over.
    void Stop() { watcher_.Stop(); }
    bool Waiting() const { return watcher_.Waiting(); }
    const ReconnectWatcher& Watcher() const { return watcher_; }

signals:
    // The device of port went away; its path is watched from now on.
    void Gone(std::int16_t port);
    // The port was opened again on device.
    void Reopened(std::int16_t port, const QString& device);
    // The wait is over: the port is open again, or the owner gave it up.
    void Ended();

private:
    void Vanished();
    void Appeared();

    QtSerialComponent& port_;
    ExchangeGate& gate_;
    ReconnectWatcher watcher_;
};
