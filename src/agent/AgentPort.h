#pragma once

#include "shared/MessageBoxes.h"

#include <QSerialPort>
#include <QString>

#include <cstdint>

// Why the agent could not open COMnumber, as a log line keyed by the cause
// (port_gone, port_busy, port_denied, ...) naming the port and its device,
// in words that fit a service: no window, no status bar.
QString AgentRefusalLine(std::int16_t number, const QString& folder, QSerialPort::SerialPortError error,
                         const QString& errorText);

// Start-up's messages as log lines. The window's own warning that the port is
// in use names nothing the agent has: only the reason below it is kept.
class AgentMessages final : public MessageBoxes {
public:
    void Show(const QString& prompt, const QString& title, MessageIcon icon) override;
};
