#include "login/LoginCore.h"

#include "login/AccountTable.h"

#include <cstddef>
#include <exception>

namespace {

// A file that could not be created is not read as well: one fault, one warning.
bool CreateWhenMissing(const QString& folder, const QString& name, const TextRecord& record,
                       QList<SettingsError>& problems)
{
    if (SettingsFileExists(folder, name))
        return true;
    const std::optional<SettingsError> error =
        name == LoginSetFile ? AppendLoginSet(folder, record) : AppendStartLoginSet(folder, record);
    if (error)
        problems.append(*error);
    return !error;
}

bool Fail(QString& CurrentUser, MessageBoxes& boxes)
{
    CurrentUser.clear();
    boxes.Show(LoginText::Failed, LoginText::NoticeTitle, MessageIcon::Warning);
    return false;
}

} // namespace

RememberedLogin RememberedFrom(const TextRecord& record, SecretStore& store)
{
    if (!record.second.isEmpty() || record.first.isEmpty())
        return {record.first, record.second};
    return {record.first, store.Read(record.first).value_or(QString())};
}

DialogStartResult StartLoginDialog(AccountTable& table, SecretStore& store, const QString& appFolder,
                                   const QString& initialAccount, HashCost cost)
{
    DialogStartResult result;
    bool loginSetReadable = true;
    if (!SettingsFileExists(appFolder, LoginSetFile)) {
        // The initial account's password goes into the new file as a hash, never in clear.
        const std::optional<QString> hash = HashPassword(initialAccount, cost);
        if (hash) {
            loginSetReadable =
                CreateWhenMissing(appFolder, LoginSetFile, {initialAccount, *hash}, result.problems);
        } else {
            result.problems.append(
                {LoginSetFile, QStringLiteral("cannot be created: no password hash could be made")});
            loginSetReadable = false;
        }
    }
    const bool startSetReadable = CreateWhenMissing(appFolder, StartLoginSetFile, {}, result.problems);

    if (startSetReadable) {
        const RecordList remembered = ReadStartLoginSet(appFolder);
        if (remembered.error)
            result.problems.append(*remembered.error);
        if (!remembered.records.isEmpty())
            result.remembered = RememberedFrom(remembered.records.back(), store);
    }

    RecordList accounts;
    if (loginSetReadable) {
        accounts = ReadLoginSet(appFolder);
        if (accounts.error)
            result.problems.append(*accounts.error);
    }
    const int leftOut = LoadAccountTable(table, accounts.records);
    if (leftOut > 0)
        result.problems.append(
            {LoginSetFile, QStringLiteral("holds more than %1 accounts; the last %2 are not used")
                               .arg(AccountTable::AccountSlots)
                               .arg(leftOut)});
    return result;
}

bool TryLogin(const AccountTable& accounts, QString& CurrentUser, MessageBoxes& boxes, SecretStore& store,
              const QString& appFolder, const LoginAttempt& attempt,
              const std::function<bool()>& openMainWindow)
{
    CurrentUser.clear();
    try {
        if (attempt.userName.isEmpty()) {
            boxes.Show(LoginText::EmptyName, LoginText::ErrorTitle, MessageIcon::Warning);
            return false;
        }
        // A storage that failed once is not asked again for the same login's
        // further matches, each of which could wait out the timeout.
        QString storeProblem;
        for (std::size_t i = 0; i < std::size_t{AccountTable::AccountSlots}; ++i) {
            if (accounts.AccountNames[i] != attempt.userName ||
                !PasswordMatches(accounts.AccountPasswords[i], attempt.password))
                continue;
            CurrentUser = accounts.AccountNames[i];
            if (!attempt.remember)
                continue;
            if (AppendStartLoginSet(appFolder, {CurrentUser, QString()}))
                return Fail(CurrentUser, boxes);
            if (storeProblem.isEmpty())
                storeProblem = store.Write(CurrentUser, attempt.password);
        }
        if (CurrentUser.isEmpty()) {
            boxes.Show(LoginText::WrongCredentials, LoginText::ErrorTitle, MessageIcon::Warning);
            return false;
        }
        // The login stands without the remembered password: the name is in
        // startlogin.set, so the next run asks for the password only.
        if (!storeProblem.isEmpty())
            boxes.Show(QStringLiteral("The password could not be remembered: %1").arg(storeProblem),
                       LoginText::NoticeTitle, MessageIcon::Warning);
        if (!openMainWindow())
            return Fail(CurrentUser, boxes);
        return true;
    } catch (const std::exception&) {
        return Fail(CurrentUser, boxes);
    }
}
