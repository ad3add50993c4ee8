// The console: the login dialog first; a good login starts and shows the main window.
// With --verify-history FILE it only checks that file's hash chain, without a window.
#include "appfolder/AppFolder.h"
#include "appfolder/CommandLine.h"
#include "appfolder/Language.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryKey.h"
#include "history/HistoryWriter.h"
#include "lifecycle/QuitOnSignals.h"
#include "login/KeychainSecretStore.h"
#include "login/frmLogin.h"
#include "shared/Module1.h"
#include "texts/HistoryTexts.h"
#include "ui/Fonts.h"
#include "ui/FrameCacheStyle.h"
#include "ui/QtMessageBoxes.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

bool AsksToVerifyHistory(const QStringList& arguments)
{
    static const QString option = QStringLiteral("--verify-history");
    for (const QString& argument : arguments) {
        if (argument == option || argument.startsWith(option + u'='))
            return true;
    }
    return false;
}

// The chain's key for a check: from the key file asked for, else from the
// desktop's secret storage; never made here.
HistoryKey VerifyKey(const CommandLine& line)
{
    if (line.historyKey)
        return KeyFromFile(*line.historyKey, false);
    KeychainSecretStore store(KeychainSecretStore::DefaultTimeoutMs, HistoryKeyService);
    return KeyFromStore(store, KeychainSecretStore::DefaultTimeoutMs, false);
}

// Exit 0: the chain is intact (and, from the keyed schema on, authentic); 1: it
// is broken or the file cannot be read; 2: a bad command line; 3: its form is
// intact but the key was not at hand to check its authenticity.
int VerifyHistory(int argc, char** argv, const QStringList& arguments)
{
    QCoreApplication app(argc, argv);
    const std::optional<QString> asked = ParseCommandLine(arguments).lang;
    InstallLanguage(asked ? *LanguageNamed(*asked) : Language::Chinese);
    const CommandLine line = ParseCommandLine(arguments);
    if (line.error || !line.verifyHistory) {
        std::fprintf(stderr, "%s\n", line.error.value_or(QString()).toLocal8Bit().constData());
        return 2;
    }
    std::optional<QByteArray> head;
    if (line.historyHead) {
        QFile file(*line.historyHead);
        if (!file.open(QIODevice::ReadOnly) || QFileInfo(file).isDir()) {
            std::fprintf(stderr, "%s\n",
                         HistoryTexts::VerifyHeadFileUnreadable().arg(*line.historyHead).toLocal8Bit().constData());
            return 2;
        }
        head = file.read(HistoryHeads::LargestHead + 1);
    }
    const HistoryKey key = VerifyKey(line);
    const HistoryCheck check =
        VerifyHistoryFile(*line.verifyHistory, key.secret.value_or(QByteArray()), key.problem, head);
    std::fprintf(check.Intact() ? stdout : stderr, "%s\n", check.message.toLocal8Bit().constData());
    switch (check.outcome) {
    case HistoryCheck::Outcome::Intact:
        return 0;
    case HistoryCheck::Outcome::NotAuthenticated:
        return 3;
    case HistoryCheck::Outcome::Broken:
        break;
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (AsksToVerifyHistory(arguments))
        return VerifyHistory(argc, argv, arguments);

    QApplication app(argc, argv);
    // SIGTERM, SIGINT and SIGHUP end the console like closing its window.
    QuitOnSignals quitOnSignals;
    RegisterFontSubstitutes();
    QApplication::setStyle(new FrameCacheStyle); // the application owns it

    Module1 module;
    QtMessageBoxes boxes;
    // Chinese whatever the system's locale, unless --lang or lang.set asks for
    // English; --lang is known before the folder, so its messages are in it.
    const QStringList qtLeft = QCoreApplication::arguments().mid(1);
    const std::optional<QString> asked = ParseCommandLine(qtLeft).lang;
    InstallLanguage(asked ? *LanguageNamed(*asked) : Language::Chinese);
    // Beside the executable for a portable copy, else per user or as --folder says.
    const FolderChoice folder =
        ResolveAppFolder(qtLeft, QCoreApplication::applicationDirPath(), SystemEnvironment());
    if (folder.error) {
        boxes.Show(*folder.error, QCoreApplication::translate("MainWindow", "提示"), MessageIcon::Warning);
        return 2;
    }
    const QString appFolder = folder.path;
    if (!asked) {
        const LanguageSetting setting = ReadLanguageSetting(appFolder);
        if (setting.language == Language::English)
            InstallLanguage(Language::English);
        if (setting.problem)
            boxes.Show(*setting.problem, QCoreApplication::translate("MainWindow", "提示"),
                       MessageIcon::Warning);
    }
    KeychainSecretStore secrets;
    KeychainSecretStore historyKeys(KeychainSecretStore::DefaultTimeoutMs, HistoryKeyService);
    // Logins are kept from the first attempt on, before any main window.
    HistoryWriter history(QDir(appFolder).filePath(HistoryFileName),
                          KeyFromStore(historyKeys, KeychainSecretStore::DefaultTimeoutMs, true));
    std::unique_ptr<frmMain> main;

    auto openMainWindow = [&]() -> std::optional<QString> {
        // Start-up runs while the login dialog is still the window in front.
        auto window = std::make_unique<frmMain>(module.Port, boxes, appFolder);
        if (std::optional<QString> stopped = window->Load())
            return stopped;
        window->AttachHistory(history, module.CurrentUser);
        main = std::move(window);
        main->show();
        boxes.SetParent(main.get());
        return std::nullopt;
    };

    frmLogin login(module.Accounts, module.CurrentUser, boxes, secrets, appFolder,
                   QStringLiteral(VX_INITIAL_ACCOUNT), openMainWindow);
    login.SetLoginListener([&history](const QString& userName, bool loggedIn) {
        history.Add(LoginEntry{QDateTime::currentDateTime(), userName, loggedIn});
    });
    boxes.SetParent(&login);
    if (login.exec() != QDialog::Accepted || quitOnSignals.Requested())
        return 0;
    return app.exec();
}
