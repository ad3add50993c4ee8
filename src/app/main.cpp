// The console: the login dialog first; a good login starts and shows the main window.
#include "login/KeychainSecretStore.h"
#include "login/frmLogin.h"
#include "shared/Module1.h"
#include "ui/Fonts.h"
#include "ui/QtMessageBoxes.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDialog>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterFontSubstitutes();

    // The console keeps its files beside its executable, wherever it is copied to.
    const QString appFolder = QCoreApplication::applicationDirPath();
    Module1 module;
    QtMessageBoxes boxes;
    KeychainSecretStore secrets;
    std::unique_ptr<frmMain> main;

    auto openMainWindow = [&]() -> bool {
        // Start-up runs while the login dialog is still the window in front.
        auto window = std::make_unique<frmMain>(module.Port, boxes, appFolder);
        if (const std::optional<QString> stopped = window->Load()) {
            boxes.Show(*stopped, QStringLiteral("提示"), MessageIcon::Warning);
            return false;
        }
        main = std::move(window);
        main->show();
        boxes.SetParent(main.get());
        return true;
    };

    frmLogin login(module.Accounts, module.CurrentUser, boxes, secrets, appFolder,
                   QStringLiteral(VX_INITIAL_ACCOUNT), openMainWindow);
    boxes.SetParent(&login);
    if (login.exec() != QDialog::Accepted)
        return 0;
    return app.exec();
}
