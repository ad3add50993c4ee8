/*
 * Carries saved settings into the port settings, the view and the serial port, one step after
 * another. A step that fails ends the run with its reason, and what earlier steps wrote into
 * portSettings and the view stays there. The port is configured before the lists are matched, so
 * the reopening at the end comes after a configuration that was accepted.
 */
#include "startup/StartUp.h"

#include "portpanel/PortOperations.h"
#include "settings/SettingsFiles.h"
#include "shared/Module1.h"
#include "texts/StartUpTexts.h"

std::optional<QString> RunStartUp(const QString& appFolder, PortSettings& portSettings,
                                  SerialComponent& MSComm1, MessageBoxes& boxes, StartUpView& view)
{
    const Loaded<CommSettings> comm = ReadCommSet(appFolder);
    if (!comm.ok())
        return comm.error ? comm.error->Message() : CommSetFile;
    portSettings.PortNumber = comm.value->PortNumber;
    portSettings.BaudRate = comm.value->BaudRate;

    const Loaded<ModSettings> mod = ReadModSet(appFolder);
    if (!mod.ok())
        return mod.error ? mod.error->Message() : ModSetFile;

    view.SetStationText(QString::number(mod.value->StationAddress));
    view.SetDataLengthText(QString::number(mod.value->DataLength));

    if (const CommStatus configured = ConfigurePort(MSComm1, portSettings); !configured.ok())
        return StartUpTexts::PortNotConfigurable(portSettings.PortNumber, portSettings.BaudRate,
                                                 configured.error);

    const QStringList bauds = view.BaudEntries();
    for (int i = 0; i < bauds.size(); ++i) {
        bool number = false;
        const qlonglong value = bauds[i].toLongLong(&number);
        if (number && value == portSettings.BaudRate) {
            view.SelectBaudEntry(i);
            break;
        }
    }

    // Port number 3 looks for the entry COM3. Without such an entry indexOf gives -1: nothing is
    // selected or reopened, and start-up still counts as done.
    const int port =
        static_cast<int>(view.PortEntries().indexOf(QStringLiteral("COM%1").arg(portSettings.PortNumber)));
    if (port >= 0) {
        view.SelectPortEntry(port);
        ReopenPort(MSComm1, boxes, port);
    }
    return std::nullopt;
}
