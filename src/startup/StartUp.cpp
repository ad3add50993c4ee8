#include "startup/StartUp.h"

#include "link/PortOperations.h"
#include "settings/SettingsFiles.h"
#include "shared/Module1.h"
#include "texts/StartUpTexts.h"

std::optional<QString> RunStartUp(const QString& appFolder, Module1& module, SerialComponent& MSComm1,
                                  MessageBoxes& boxes, StartUpView& view)
{
    const Loaded<CommSettings> comm = ReadCommSet(appFolder);
    if (!comm.ok())
        return comm.error ? comm.error->Message() : CommSetFile;
    module.PortNumber = comm.value->PortNumber;
    module.BaudRate = comm.value->BaudRate;

    const Loaded<ModSettings> mod = ReadModSet(appFolder);
    if (!mod.ok())
        return mod.error ? mod.error->Message() : ModSetFile;

    view.SetStationText(QString::number(mod.value->StationAddress));
    view.SetDataLengthText(QString::number(mod.value->DataLength));

    if (const CommStatus configured = ConfigurePort(MSComm1, module); !configured.ok())
        return StartUpTexts::PortNotConfigurable(module.PortNumber, module.BaudRate, configured.error);

    const QStringList bauds = view.BaudEntries();
    for (int i = 0; i < bauds.size(); ++i) {
        bool number = false;
        const qlonglong value = bauds[i].toLongLong(&number);
        if (number && value == module.BaudRate) {
            view.SelectBaudEntry(i);
            break;
        }
    }

    const auto port = static_cast<int>(view.PortEntries().indexOf(QStringLiteral("COM%1").arg(module.PortNumber)));
    if (port >= 0) {
        view.SelectPortEntry(port);
        ReopenPort(MSComm1, boxes, port);
    }
    return std::nullopt;
}
