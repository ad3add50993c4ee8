#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct PortSettings;
class MessageBoxes;
class SerialComponent;

// The controls that start-up fills. Selecting an entry here only shows it;
// start-up runs the port list's action itself, exactly once.
class StartUpView {
public:
    virtual ~StartUpView() = default;
    virtual void SetStationText(const QString& text) = 0;    // txtStationID
    virtual void SetDataLengthText(const QString& text) = 0; // txtDataLength
    virtual QStringList BaudEntries() const = 0;             // Combo2
    virtual void SelectBaudEntry(int index) = 0;
    virtual QStringList PortEntries() const = 0; // Combo1
    virtual void SelectPortEntry(int index) = 0;
};

// Reads comm.set and ModSet.set from appFolder, fills the boxes, configures the
// port and opens the configured one. Returns why start-up stopped (a settings
// file that cannot be used, or a setting the serial component refuses); a port
// that cannot be opened is not a stop: the in-use warning is shown and the
// window comes up with the port closed.
std::optional<QString> RunStartUp(const QString& appFolder, PortSettings& portSettings,
                                  SerialComponent& MSComm1, MessageBoxes& boxes, StartUpView& view);
