// The console: the login dialog first; a good login starts and shows the main window.
#include "appfolder/AppFolder.h"
#include "lifecycle/QuitOnSignals.h"
#include "login/KeychainSecretStore.h"
#include "login/frmLogin.h"
#include "shared/Module1.h"
#include "ui/Fonts.h"
#include "ui/FrameCacheStyle.h"
#include "ui/QtMessageBoxes.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDialog>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // SIGTERM, SIGINT and SIGHUP end the console like closing its window.
    QuitOnSignals quitOnSignals;
    RegisterFontSubstitutes();
    QApplication::setStyle(new FrameCacheStyle); // the application owns it

    Module1 module;
    QtMessageBoxes boxes;
    // Beside the executable for a portable copy, else per user or as --folder says.
    const FolderChoice folder = ResolveAppFolder(QCoreApplication::arguments().mid(1),
                                                 QCoreApplication::applicationDirPath(), SystemEnvironment());
    if (folder.error) {
        boxes.Show(*folder.error, QStringLiteral("提示"), MessageIcon::Warning);
        return 2;
    }
    const QString appFolder = folder.path;
    KeychainSecretStore secrets;
    std::unique_ptr<frmMain> main;

    auto openMainWindow = [&]() -> std::optional<QString> {
        // Start-up runs while the login dialog is still the window in front.
        auto window = std::make_unique<frmMain>(module.Port, boxes, appFolder);
        if (std::optional<QString> stopped = window->Load())
            return stopped;
        main = std::move(window);
        main->show();
        boxes.SetParent(main.get());
        return std::nullopt;
    };

    frmLogin login(module.Accounts, module.CurrentUser, boxes, secrets, appFolder,
                   QStringLiteral(VX_INITIAL_ACCOUNT), openMainWindow);
    boxes.SetParent(&login);
    if (login.exec() != QDialog::Accepted || quitOnSignals.Requested())
        return 0;
    return app.exec();
}
