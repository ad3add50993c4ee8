#pragma once

#include "transport/SerialComponent.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

struct PortSettings;
class MessageBoxes;

// Line settings text for a speed: 19200 -> "19200,N,8,1".
QString LineSettingsText(std::int32_t baudRate);

// Applies PortNumber and BaudRate and the fixed receive and transmit settings,
// without opening. A refused port number or settings text is returned: start-up
// stops on it.
CommStatus ConfigurePort(SerialComponent& MSComm1, const PortSettings& port);

// Re-arms the two receive settings after an opening.
void OpenOnComm(SerialComponent& MSComm1);

// Closes the port, selects the port of the selected list entry (zero-based
// index into "COM1".."COM25"; none: the component keeps its number), runs the
// caller's inserted steps, opens and re-arms. Shows the in-use warning and
// returns false when the port stays open or cannot be opened; for a refused
// opening the warning adds the component's reason on a line of its own.
bool ReopenPort(SerialComponent& MSComm1, MessageBoxes& boxes, std::optional<int> selectedIndex,
                const std::function<void()>& insertedSteps = {});

enum class SaveOutcome { Saved, PortInUse, WriteFailed };

// A file saved together with comm.set; returns the warning when it failed.
using AlongsideSave = std::function<std::optional<QString>()>;

// The save action of the port panel: ReopenPort with PortNumber read back from
// the component, BaudRate from the selected speed (9600 when none) and the new
// line settings inserted, then comm.set written atomically, then alongside (if
// given), and "Save successfully" shown only once both are on the disk. A failed
// write is reported with a warning naming the file.
SaveOutcome SavePortSettings(SerialComponent& MSComm1, PortSettings& port, MessageBoxes& boxes,
                             std::optional<int> selectedPortIndex,
                             std::optional<std::int32_t> selectedBaudRate, const QString& appFolder,
                             const AlongsideSave& alongside = {});
