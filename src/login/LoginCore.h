#pragma once

#include "login/PasswordHash.h"
#include "login/SecretStore.h"
#include "settings/SettingsFiles.h"
#include "shared/MessageBoxes.h"
#include "shared/Module1.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Prompts and titles of the login's messages.
namespace LoginText {
inline QString EmptyName()
{
    return QCoreApplication::translate("Login", "用户名不能为空!");
}
inline QString WrongCredentials()
{
    return QCoreApplication::translate("Login", "用户名或密码错误!");
}
inline QString ErrorTitle()
{
    return QCoreApplication::translate("Login", "系统出错提示");
}
inline QString Failed()
{
    return QCoreApplication::translate("Login", " 登录失败，请检查您是否有此权限或与系统管理员联系！");
}
inline QString NoticeTitle()
{
    return QCoreApplication::translate("Login", "提示");
}
} // namespace LoginText

struct RememberedLogin {
    QString userName;
    QString password;
};

struct DialogStartResult {
    RememberedLogin remembered;
    // Set when the remembered password stands in clear in startlogin.set (the
    // older form); the first login with it moves it to the secret storage.
    bool rememberedInClear = false;
    // Faults of the two files, for the operator; the dialog carries on with
    // whatever could be read.
    QList<SettingsError> problems;
};

// Dialog start: creates login.set (the initial account, its password hashed)
// and startlogin.set (one record of two empty texts) when missing, both for
// their owner only, takes the last startlogin.set record as the remembered
// login and loads the account table from login.set. A record whose hash asks
// for more than HashCostAcceptable allows is passed over with a warning.
DialogStartResult StartLoginDialog(AccountTable& accounts, SecretStore& store, const QString& appFolder,
                                   const QString& initialAccount, HashCost cost = HashCost::Interactive);

// The remembered login's password: the record's own field when filled (the
// older form), else the secret storage's entry for the name, else empty.
RememberedLogin RememberedFrom(const TextRecord& record, SecretStore& store);

struct LoginAttempt {
    QString userName;
    QString password;
    bool remember = false;
    // The remembered login of the older form, when the dialog was prefilled from one.
    std::optional<RememberedLogin> rememberedInClear;
};

// Runs the main window's start-up and shows the window; returns why start-up
// stopped, or nothing when the window is up.
using OpenMainWindow = std::function<std::optional<QString>()>;

// The login action; CurrentUser is the name logged in, empty when none.
// Returns true when the main window is up and the dialog is to close; every other outcome has been shown
// through boxes, a stopped start-up as one box: the failure message with the reason below it. A password to
// remember is handed to the store only once the main window is up, and only a failure the store reports is
// shown; a login from a clear remembered password also moves that password to the store and then empties it
// in startlogin.set. boxes and store must outlive the store's answer.
bool TryLogin(const AccountTable& accounts, QString& CurrentUser, MessageBoxes& boxes, SecretStore& store,
              const QString& appFolder, const LoginAttempt& attempt, const OpenMainWindow& openMainWindow);
