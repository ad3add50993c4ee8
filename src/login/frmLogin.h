#pragma once

#include "login/LoginCore.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog, the first window of every run. Dialog start (creating the
// two login files, the prefill, the account table) runs in the constructor,
// before the dialog is shown; faults of the files are shown as warnings and
// the dialog carries on. A good login runs openMainWindow, which does the main
// window's start-up and shows it (or says why start-up stopped), and then accepts;
// Cancel and the close box reject. Focus opens in txtUserName when no name is
// prefilled, else in txtPassword.
class frmLogin : public QDialog {
    Q_OBJECT

public:
    frmLogin(AccountTable& accounts, QString& CurrentUser, MessageBoxes& boxes, SecretStore& store,
             QString appFolder, QString initialAccount, OpenMainWindow openMainWindow,
             QWidget* parent = nullptr);

    void TryLogin();
    // Told the name and the outcome of every attempt with a name; never the password.
    using LoginListener = std::function<void(const QString& userName, bool loggedIn)>;
    void SetLoginListener(LoginListener listener) { loginTold_ = std::move(listener); }

    QFrame* Picture3;
    QLabel* Label1;
    QFrame* Picture1;
    std::array<QLabel*, 2> lblLabels;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QCheckBox* Check1;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();

    AccountTable& accounts_;
    QString& CurrentUser_;
    MessageBoxes& boxes_;
    SecretStore& store_;
    QString appFolder_;
    OpenMainWindow openMainWindow_;
    std::optional<RememberedLogin> rememberedInClear_;
    bool loginRunning_ = false;
    LoginListener loginTold_;
};
