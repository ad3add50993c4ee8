/*
 * Prepares the login dialog's data and decides a login attempt. StartLoginDialog creates missing
 * files, finds the remembered login and fills the account table, gathering problems in its result
 * instead of stopping at the first. TryLogin checks an attempt against that table, saves the name
 * if asked and opens the main window; only then does the password go to the secret store, whose
 * answer can no longer undo the login.
 */
#include "login/LoginCore.h"

#include "login/AccountTable.h"
#include "texts/LoginTexts.h"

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
    // The problem is recorded here, and false tells the caller to skip reading the file.
    if (error)
        problems.append(*error);
    return !error;
}

// Clears the user name so that a login stopped halfway leaves nobody logged in. It returns false
// so that callers can end with it; an empty reason shows the general text.
bool Fail(QString& CurrentUser, MessageBoxes& boxes, const QString& reason = {})
{
    CurrentUser.clear();
    boxes.Show(reason.isEmpty() ? LoginText::Failed : LoginTexts::FailedBecause(LoginText::Failed, reason),
               LoginText::NoticeTitle, MessageIcon::Warning);
    return false;
}

// Accounts whose hash would cost more than a login may spend are left out of
// the table, as records that cannot be read.
QList<TextRecord> WithoutCostlyHashes(const RecordList& accounts, QList<SettingsError>& problems)
{
    QList<TextRecord> kept;
    QList<int> refused;
    for (qsizetype i = 0; i < accounts.records.size(); ++i) {
        const QString& stored = accounts.records[i].second;
        // The cost check applies to hashes only; a record whose second field is not a hash is kept
        // as it is.
        if (IsPasswordHash(stored) && !HashCostAcceptable(stored))
            refused.append(accounts.lines.value(i));
        else
            kept.append(accounts.records[i]);
    }
    if (!refused.isEmpty())
        problems.append({LoginSetFile, LoginTexts::CostlyHashes(refused)});
    return kept;
}

// After the main window is up: the store answers when it can, and only a
// failure it reports reaches the operator.
void StorePassword(MessageBoxes& boxes, SecretStore& store, const QString& appFolder, const QString& user,
                   const QString& password, bool emptyClearCopy)
{
    // The callback can run after this function has returned, so the strings are copied; boxes is
    // held by reference and must outlive the write.
    store.Write(user, password, [&boxes, appFolder, user, password, emptyClearCopy](const QString& problem) {
        if (!problem.isEmpty()) {
            boxes.Show(LoginTexts::NotRemembered(problem), LoginText::NoticeTitle, MessageIcon::Warning);
            return;
        }
        if (!emptyClearCopy)
            return;
        // The clear copy goes only after the store has confirmed the password, or a failed write
        // would lose the remembered one.
        if (const std::optional<SettingsError> error = ForgetStartLoginPassword(appFolder, user, password))
            boxes.Show(LoginTexts::ClearCopyKept(error->Message()), LoginText::NoticeTitle,
                       MessageIcon::Warning);
    });
}

} // namespace

// A password in the record wins over the store. The store is asked only for a name without one:
// ("anna", "") leads to a lookup, while an empty name is returned as it stands.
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
            result.problems.append({LoginSetFile, LoginTexts::NoHashForInitialAccount()});
            loginSetReadable = false;
        }
    }
    const bool startSetReadable = CreateWhenMissing(appFolder, StartLoginSetFile, {}, result.problems);

    if (startSetReadable) {
        const RecordList remembered = ReadStartLoginSet(appFolder);
        if (remembered.error)
            result.problems.append(*remembered.error);
        // The last record counts, as TryLogin adds the remembered name through
        // AppendStartLoginSet.
        if (!remembered.records.isEmpty()) {
            const TextRecord& last = remembered.records.back();
            result.remembered = RememberedFrom(last, store);
            // Judged by the record and not by result.remembered, whose password may have come from
            // the store.
            result.rememberedInClear = !last.first.isEmpty() && !last.second.isEmpty();
        }
    }

    // Stays empty when login.set could not be created; the table is still loaded below, which
    // empties its slots.
    QList<TextRecord> accounts;
    if (loginSetReadable) {
        const RecordList read = ReadLoginSet(appFolder);
        if (read.error)
            result.problems.append(*read.error);
        accounts = WithoutCostlyHashes(read, result.problems);
    }
    // Refused hashes are already gone, so they take no slot and are not counted as left out.
    const int leftOut = LoadAccountTable(table, accounts);
    if (leftOut > 0)
        result.problems.append(
            {LoginSetFile, LoginTexts::TooManyAccounts(AccountTable::AccountSlots, leftOut)});
    return result;
}

bool TryLogin(const AccountTable& accounts, QString& CurrentUser, MessageBoxes& boxes, SecretStore& store,
              const QString& appFolder, const LoginAttempt& attempt, const OpenMainWindow& openMainWindow)
{
    CurrentUser.clear();
    try {
        // Unused slots hold empty names, so an empty name must be turned away before the
        // comparison.
        if (attempt.userName.isEmpty()) {
            boxes.Show(LoginText::EmptyName, LoginText::ErrorTitle, MessageIcon::Warning);
            return false;
        }
        // Name and password must match in the same slot; if a name occurs twice, a wrong password
        // in the first slot does not rule out the second.
        for (std::size_t i = 0; i < accounts.AccountNames.size(); ++i) {
            if (accounts.AccountNames[i] != attempt.userName ||
                !PasswordMatches(accounts.AccountPasswords[i], attempt.password))
                continue;
            CurrentUser = accounts.AccountNames[i];
            // The name is saved with an empty password. A returned error ends the login before the
            // main window opens.
            if (attempt.remember && AppendStartLoginSet(appFolder, {CurrentUser, QString()}))
                return Fail(CurrentUser, boxes);
        }
        // CurrentUser was cleared at the start, so it is still empty exactly when no slot matched.
        if (CurrentUser.isEmpty()) {
            boxes.Show(LoginText::WrongCredentials, LoginText::ErrorTitle, MessageIcon::Warning);
            return false;
        }
        // A returned value is the reason the window did not open; no value means success.
        if (const std::optional<QString> stopped = openMainWindow())
            return Fail(CurrentUser, boxes, *stopped);
        // The login stands whatever the store answers: the name is in
        // startlogin.set, so at worst the next run asks for the password only.
        const bool fromClearCopy = attempt.rememberedInClear &&
                                   attempt.rememberedInClear->userName == CurrentUser &&
                                   attempt.rememberedInClear->password == attempt.password;
        // A password taken unchanged from the clear copy moves to the store even when remember is
        // off; if another was typed, only remember decides.
        if (attempt.remember || fromClearCopy)
            StorePassword(boxes, store, appFolder, CurrentUser, attempt.password, fromClearCopy);
        return true;
    } catch (const std::exception&) {
        return Fail(CurrentUser, boxes);
    }
}
