#include "login/LoginCore.h"

#include "login/AccountTable.h"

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

bool Fail(Module1& module, MessageBoxes& boxes)
{
    module.CurrentUser.clear();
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

DialogStartResult StartLoginDialog(Module1& module, SecretStore& store, const QString& appFolder,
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
    const int leftOut = LoadAccountTable(module, accounts.records);
    if (leftOut > 0)
        result.problems.append(
            {LoginSetFile, QStringLiteral("holds more than %1 accounts; the last %2 are not used")
                               .arg(Module1::AccountSlots)
                               .arg(leftOut)});
    return result;
}

bool TryLogin(Module1& module, MessageBoxes& boxes, SecretStore& store, const QString& appFolder,
              const LoginAttempt& attempt, const std::function<bool()>& openMainWindow)
{
    module.CurrentUser.clear();
    try {
        if (attempt.userName.isEmpty()) {
            boxes.Show(LoginText::EmptyName, LoginText::ErrorTitle, MessageIcon::Warning);
            return false;
        }
        // A storage that failed once is not asked again for the same login's
        // further matches, each of which could wait out the timeout.
        QString storeProblem;
        for (int i = 0; i < Module1::AccountSlots; ++i) {
            if (module.AccountNames[i] != attempt.userName ||
                !PasswordMatches(module.AccountPasswords[i], attempt.password))
                continue;
            module.CurrentUser = module.AccountNames[i];
            if (!attempt.remember)
                continue;
            if (AppendStartLoginSet(appFolder, {module.CurrentUser, QString()}))
                return Fail(module, boxes);
            if (storeProblem.isEmpty())
                storeProblem = store.Write(module.CurrentUser, attempt.password);
        }
        if (module.CurrentUser.isEmpty()) {
            boxes.Show(LoginText::WrongCredentials, LoginText::ErrorTitle, MessageIcon::Warning);
            return false;
        }
        // The login stands without the remembered password: the name is in
        // startlogin.set, so the next run asks for the password only.
        if (!storeProblem.isEmpty())
            boxes.Show(QStringLiteral("The password could not be remembered: %1").arg(storeProblem),
                       LoginText::NoticeTitle, MessageIcon::Warning);
        if (!openMainWindow())
            return Fail(module, boxes);
        return true;
    } catch (const std::exception&) {
        return Fail(module, boxes);
    }
}
