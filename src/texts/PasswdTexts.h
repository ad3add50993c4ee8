#pragma once

#include <QString>

// vx2810-passwd, the administrator's tool that makes login.set records.
namespace PasswdTexts {

inline const QString Usage = QStringLiteral(
    "用法：vx2810-passwd [--append LOGIN_SET] NAME\n"
    "读入密码（在终端上输入两次，否则从标准输入读一行），生成用户 NAME 的 login.set 记录，密码以散列保存。\n"
    "给出 --append 时把记录追加到 LOGIN_SET（不存在时新建），否则打印记录，例如：\n  vx2810-passwd --append "
    "~/.local/share/vx2810-console/login.set operator\n");
inline const QString Prompt = QStringLiteral("密码：");
inline const QString PromptAgain = QStringLiteral("再输入一次密码：");
inline QString Refused(const QString& why)
{
    return QStringLiteral("vx2810-passwd：%1\n").arg(why);
}
inline const QString EmptyName = QStringLiteral("用户名为空");
inline const QString NameNotStorable = QStringLiteral("用户名含有双引号或换行，login.set 无法保存");
inline const QString NoPassword = QStringLiteral("没有输入密码");
inline const QString PasswordsDiffer = QStringLiteral("两次输入的密码不同");
inline const QString EmptyPassword = QStringLiteral("密码为空");
inline const QString PasswordNotStorable = QStringLiteral("密码含有双引号或换行");
inline const QString NoHash = QStringLiteral("无法生成密码散列");

} // namespace PasswdTexts
