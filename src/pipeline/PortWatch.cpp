/*
 * Turns the loss of the open port's device into a watch on its path, and a sighting of that path
 * into an attempt to reopen the port, made through the gate.
 */
#include "pipeline/PortWatch.h"

#include "exchange/ExchangeGate.h"
#include "portpanel/PortOperations.h"
#include "transport/QtSerialComponent.h"

PortWatch::PortWatch(QtSerialComponent& port, ExchangeGate& gate) : port_(port), gate_(gate)
{
    connect(&port_, &QtSerialComponent::Vanished, this, &PortWatch::Vanished);
    connect(&watcher_, &ReconnectWatcher::Appeared, this, &PortWatch::Appeared);
    connect(&watcher_, &ReconnectWatcher::Ended, this, &PortWatch::Ended);
}

// Told first: the device may be back at the first look.
void PortWatch::Vanished()
{
    emit Gone(port_.CommPort());
    watcher_.Watch(port_.DeviceName());
}

void PortWatch::Appeared()
{
    gate_.RunClick(QStringLiteral("Reconnect"), [this] {
        if (!watcher_.Waiting() || port_.PortOpen())
            return;
        port_.SetPortOpen(true);
        // A failed opening returns before Stop, so it does not end the wait.
        if (!port_.PortOpen())
            return;
        watcher_.Stop();
        OpenOnComm(port_);
        emit Reopened(port_.CommPort(), port_.DeviceName());
    });
}
