/*
 * Supplies the wording of a command-line tool: its usage text, password prompts and reasons for
 * refusing. Each function looks its text up through Qt's translation when called, and gets the
 * Chinese source back when no translation is loaded. Refused() frames a reason as a finished
 * output line.
 */
#pragma once

#include <QCoreApplication>
#include <QString>

// vx2810-passwd, the administrator's tool that makes login.set records.
namespace PasswdTexts {

// The adjacent literals join into one string, which is the translation key, so editing any piece
// orphans an existing translation.
inline QString Usage()
{
    return QCoreApplication::translate(
        "PasswdTexts", "用法：vx2810-passwd [--append LOGIN_SET] NAME\n"
                       "读入密码（在终端上输入两次，否则从标准输入读一行），生成用户 NAME 的 login.set "
                       "记录，密码以散列保存。\n"
                       "给出 --append 时把记录追加到 LOGIN_SET（不存在时新建），否则打印记录，例如：\n  "
                       "vx2810-passwd --append "
                       "~/.local/share/vx2810-console/login.set operator\n");
}
inline QString Prompt()
{
    return QCoreApplication::translate("PasswdTexts", "密码：");
}
inline QString PromptAgain()
{
    return QCoreApplication::translate("PasswdTexts", "再输入一次密码：");
}
// Adds the tool's name and the line break, so a reason such as EmptyName() is passed without
// either.
inline QString Refused(const QString& why)
{
    return QCoreApplication::translate("PasswdTexts", "vx2810-passwd：%1\n").arg(why);
}
inline QString EmptyName()
{
    return QCoreApplication::translate("PasswdTexts", "用户名为空");
}
inline QString NameNotStorable()
{
    return QCoreApplication::translate("PasswdTexts", "用户名含有双引号或换行，login.set 无法保存");
}
inline QString NoPassword()
{
    return QCoreApplication::translate("PasswdTexts", "没有输入密码");
}
inline QString PasswordsDiffer()
{
    return QCoreApplication::translate("PasswdTexts", "两次输入的密码不同");
}
inline QString EmptyPassword()
{
    return QCoreApplication::translate("PasswdTexts", "密码为空");
}
inline QString PasswordNotStorable()
{
    return QCoreApplication::translate("PasswdTexts", "密码含有双引号或换行");
}
inline QString NoHash()
{
    return QCoreApplication::translate("PasswdTexts", "无法生成密码散列");
}

} // namespace PasswdTexts
