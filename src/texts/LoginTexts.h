#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// What the login adds to its specified messages: the account files, the
// remembered password and why a start-up stopped.
namespace LoginTexts {

// The specified failure message with the reason on a line of its own.
inline QString FailedBecause(const QString& failed, const QString& reason)
{
    return failed + u'\n' + reason;
}

inline QString NoHashForInitialAccount()
{
    return QCoreApplication::translate("LoginTexts", "无法创建：无法生成初始账户的密码散列");
}

inline QString TooManyAccounts(int capacity, int leftOut)
{
    return QCoreApplication::translate("LoginTexts", "账户超过 %1 个，最后 %2 个账户未被使用")
        .arg(capacity)
        .arg(leftOut);
}

// Records whose password hash asks for more memory or passes than a login may spend.
inline QString CostlyHashes(const QList<int>& lines)
{
    QStringList numbers;
    for (const int line : lines)
        numbers.append(QString::number(line));
    return QCoreApplication::translate("LoginTexts",
                                       "第 %1 行的密码散列所需的内存或计算次数超过上限，该记录已跳过")
        .arg(numbers.join(QCoreApplication::translate("LoginTexts", "、")));
}

inline QString NotRemembered(const QString& reason)
{
    return QCoreApplication::translate("LoginTexts", "密码未能记住：%1\n下次登录时请重新输入密码。")
        .arg(reason);
}

inline QString StorageError(int code)
{
    return QCoreApplication::translate("LoginTexts", "密码保管服务报告了错误 %1").arg(code);
}

// The remembered password is in the secret storage, but its older copy in
// clear could not be taken out of startlogin.set.
inline QString ClearCopyKept(const QString& reason)
{
    return QCoreApplication::translate("LoginTexts",
                                       "密码已交给密码保管服务，但 startlogin.set 中的明文密码未能清除：%1")
        .arg(reason);
}

} // namespace LoginTexts
