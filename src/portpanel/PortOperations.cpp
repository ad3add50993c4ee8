/*
 * Sets up, reopens and saves the serial port on behalf of the port panel and the start-up. Saving
 * is built on reopening: the new speed is slipped in between closing and opening, and files are
 * written only once the port is open. The component holds the port number, and the saved settings
 * take it from there.
 */
#include "portpanel/PortOperations.h"

#include "settings/SettingsFiles.h"
#include "shared/MessageBoxes.h"
#include "shared/Module1.h"
#include "texts/PortTexts.h"

namespace {

constexpr int PortListEntries = 25; // "COM1".."COM25"
constexpr std::int32_t DefaultBaudRate = 9600;

// The specified text stays the first line; what the component knows of the
// reason follows on lines of its own.
void ShowInUseWarning(MessageBoxes& boxes, const QString& reason = {})
{
    QString prompt = QStringLiteral("Selected serial port has been used by other devices!");
    if (!reason.isEmpty())
        prompt += u'\n' + reason;
    boxes.Show(prompt, QStringLiteral("System Information"), MessageIcon::Warning);
}

} // namespace

QString LineSettingsText(std::int32_t baudRate)
{
    return QString::number(baudRate) + QStringLiteral(",N,8,1");
}

CommStatus ConfigurePort(SerialComponent& MSComm1, const PortSettings& portSettings)
{
    // Every step is attempted; only a refused port number or settings text
    // is worth stopping the start-up for.
    CommStatus result = CommStatus::Accepted();
    const CommStatus port = MSComm1.SetCommPort(portSettings.PortNumber);
    if (!port.ok())
        result = CommStatus::Refused(PortTexts::PortNumberRefused(portSettings.PortNumber, port.error));
    MSComm1.SetInputMode(1);
    MSComm1.SetInputLen(0);
    MSComm1.SetInBufferCount(0);
    MSComm1.SetOutBufferCount(0);
    MSComm1.SetSThreshold(0);
    MSComm1.SetRThreshold(1);
    const QString text = LineSettingsText(portSettings.BaudRate);
    const CommStatus settings = MSComm1.SetSettings(text);
    // When both are refused, the port number's refusal is the one returned; the settings text was
    // still tried.
    if (!settings.ok() && result.ok())
        result = CommStatus::Refused(PortTexts::LineSettingsRefused(text, settings.error));
    return result;
}

void OpenOnComm(SerialComponent& MSComm1)
{
    MSComm1.SetRThreshold(1);
    MSComm1.SetInputMode(1);
}

bool ReopenPort(SerialComponent& MSComm1, MessageBoxes& boxes, std::optional<int> selectedIndex,
                const std::function<void()>& insertedSteps)
{
    if (MSComm1.PortOpen())
        MSComm1.SetPortOpen(false);
    // Index 0 selects port 1 and index 24 port 25; an index outside the list leaves the number as
    // it was.
    if (selectedIndex && *selectedIndex >= 0 && *selectedIndex < PortListEntries)
        MSComm1.SetCommPort(static_cast<std::int16_t>(*selectedIndex + 1));
    // Run after the number is selected and before the opening, so the steps see the new number and
    // what they set is in force when the port opens.
    if (insertedSteps)
        insertedSteps();
    // Still open here means the closing did not take effect or a step opened the port; there is no
    // refused opening to give a reason for.
    if (MSComm1.PortOpen()) {
        ShowInUseWarning(boxes);
        return false;
    }
    MSComm1.SetPortOpen(true);
    if (!MSComm1.PortOpen()) {
        ShowInUseWarning(boxes, MSComm1.OpenRefusal());
        return false;
    }
    OpenOnComm(MSComm1);
    return true;
}

SaveOutcome SavePortSettings(SerialComponent& MSComm1, PortSettings& portSettings, MessageBoxes& boxes,
                             std::optional<int> selectedPortIndex,
                             std::optional<std::int32_t> selectedBaudRate, const QString& appFolder,
                             const AlongsideSave& alongside)
{
    // No speed, or one of 0 or less, becomes 9600, giving "9600,N,8,1". portSettings is changed
    // before the opening is tried, so it keeps the new values even when the opening or a write
    // fails.
    const auto apply = [&] {
        portSettings.PortNumber = MSComm1.CommPort();
        portSettings.BaudRate =
            selectedBaudRate && *selectedBaudRate > 0 ? *selectedBaudRate : DefaultBaudRate;
        MSComm1.SetSettings(LineSettingsText(portSettings.BaudRate));
    };
    // ReopenPort has already shown its warning, so none is added here, and no file is touched.
    if (!ReopenPort(MSComm1, boxes, selectedPortIndex, apply))
        return SaveOutcome::PortInUse;
    if (const auto problem = SaveCommSet(appFolder, {portSettings.PortNumber, portSettings.BaudRate})) {
        boxes.Show(PortTexts::NotSaved(problem->Message()), QStringLiteral("System Information"),
                   MessageIcon::Warning);
        return SaveOutcome::WriteFailed;
    }
    // No alongside given counts as success. When it fails, comm.set has already been written and
    // stays so.
    if (const std::optional<QString> problem = alongside ? alongside() : std::nullopt) {
        boxes.Show(*problem, QStringLiteral("System Information"), MessageIcon::Warning);
        return SaveOutcome::WriteFailed;
    }
    boxes.Show(QStringLiteral("Save successfully"), QStringLiteral("System Prompted"), MessageIcon::None);
    return SaveOutcome::Saved;
}
