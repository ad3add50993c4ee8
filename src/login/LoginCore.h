#pragma once

#include "login/PasswordHash.h"
#include "login/SecretStore.h"
#include "settings/SettingsFiles.h"
#include "shared/MessageBoxes.h"
#include "shared/Module1.h"

#include <QList>
#include <QString>

#include <functional>

// Prompts and titles of the login's messages.
namespace LoginText {
inline const QString EmptyName = QStringLiteral("用户名不能为空!");
inline const QString WrongCredentials = QStringLiteral("用户名或密码错误!");
inline const QString ErrorTitle = QStringLiteral("系统出错提示");
inline const QString Failed = QStringLiteral(" 登录失败，请检查您是否有此权限或与系统管理员联系！");
inline const QString NoticeTitle = QStringLiteral("提示");
} // namespace LoginText

struct RememberedLogin {
    QString userName;
    QString password;
};

struct DialogStartResult {
    RememberedLogin remembered;
    // Faults of the two files, for the operator; the dialog carries on with
    // whatever could be read.
    QList<SettingsError> problems;
};

// Dialog start: creates login.set (the initial account, its password hashed)
// and startlogin.set (one record of two empty texts) when missing, takes the
// last startlogin.set record as the remembered login and loads the account
// table from login.set.
DialogStartResult StartLoginDialog(AccountTable& accounts, SecretStore& store, const QString& appFolder,
                                   const QString& initialAccount, HashCost cost = HashCost::Interactive);

// The remembered login's password: the record's own field when filled (the
// older form), else the secret storage's entry for the name, else empty.
RememberedLogin RememberedFrom(const TextRecord& record, SecretStore& store);

struct LoginAttempt {
    QString userName;
    QString password;
    bool remember = false;
};

// The login action; CurrentUser is the name logged in, empty when none. openMainWindow runs the main window's
// start-up and shows it, returning false when start-up stopped. Returns true when the main window is up and
// the dialog is to close; every other outcome has been shown through boxes.
bool TryLogin(const AccountTable& accounts, QString& CurrentUser, MessageBoxes& boxes, SecretStore& store,
              const QString& appFolder, const LoginAttempt& attempt,
              const std::function<bool()>& openMainWindow);
