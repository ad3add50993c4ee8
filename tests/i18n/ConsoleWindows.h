#pragma once

#include "FakeSecretStore.h"
#include "WindowRig.h"
#include "history/HistoryWriter.h"
#include "login/frmLogin.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// Every window of the console, opened the way the operator opens it: the main
// window started against the virtual instrument, the login, and each window
// its status bar opens. A new window is one more entry in Catalogue().
class ConsoleWindows {
public:
    struct Entry {
        QString name;
        std::function<QWidget*(ConsoleWindows&)> open; // nullptr when it could not be opened
    };
    static const QList<Entry>& Catalogue();

    // Starts the instrument and the main window; false when either failed.
    bool Start();
    // Opens every window of the catalogue; the names of those that did not open.
    QStringList OpenAll();
    QList<QPair<QString, QWidget*>> Opened() const { return opened_; }

    WindowRig rig;

private:
    QWidget* Main();
    QWidget* Login();
    // Clicks the button name of the window in (the status bar without it) and
    // returns the window it opened.
    QWidget* OpenedBy(const char* name, QWidget* in = nullptr);
    // The window of the catalogue's entry name once opened; nullptr before.
    QWidget* Opened(const QString& name) const;

    FakeSecretStore store_;
    std::unique_ptr<HistoryWriter> history_;
    std::unique_ptr<frmLogin> login_;
    QList<QPair<QString, QWidget*>> opened_;
};

// The texts of window that do not fit the room their control gives them, one line each.
QStringList CutTexts(QWidget* window);
