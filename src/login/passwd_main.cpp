// vx2810-passwd [--append LOGIN_SET] NAME: makes a login.set record for NAME
// with an Argon2id hash of a password read without echo, and appends it to
// LOGIN_SET or prints it.

#include "login/PasswordHash.h"
#include "settings/RecordFormat.h"
#include "settings/SettingsFiles.h"
#include "texts/PasswdTexts.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <termios.h>
#include <unistd.h>

namespace {

termios savedTerminal;
volatile std::sig_atomic_t echoOff = 0;

void RestoreEcho()
{
    if (echoOff) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        echoOff = 0;
    }
}

// An interrupt while the echo is off must not leave the terminal silent.
void OnInterrupt(int signal)
{
    RestoreEcho();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool ReadLine(QByteArray& line)
{
    line.clear();
    for (int c; (c = std::getchar()) != EOF;) {
        if (c == '\n')
            return true;
        line.append(char(c));
    }
    return !line.isEmpty();
}

void Print(const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

bool ReadHidden(const QString& prompt, QByteArray& line)
{
    Print(prompt);
    std::fflush(stderr);
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    quiet.c_lflag |= ECHONL;
    echoOff = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    const bool ok = ReadLine(line);
    RestoreEcho();
    return ok;
}

int Refuse(const QString& why)
{
    Print(PasswdTexts::Refused(why));
    return 1;
}

bool HoldsQuoteOrLineBreak(const QString& text)
{
    return text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

int main(int argc, char** argv)
{
    const bool append = argc == 4 && std::strcmp(argv[1], "--append") == 0;
    // A name that looks like an option is a request for help, not an account.
    if ((argc != 2 && !append) || (argc > 1 && argv[argc - 1][0] == '-')) {
        Print(PasswdTexts::Usage());
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[append ? 3 : 1]);
    if (name.isEmpty())
        return Refuse(PasswdTexts::EmptyName());
    if (HoldsQuoteOrLineBreak(name))
        return Refuse(PasswdTexts::NameNotStorable());

    QByteArray first;
    if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
        std::signal(SIGINT, OnInterrupt);
        std::signal(SIGTERM, OnInterrupt);
        std::signal(SIGHUP, OnInterrupt);
        QByteArray second;
        if (!ReadHidden(PasswdTexts::Prompt(), first) || !ReadHidden(PasswdTexts::PromptAgain(), second))
            return Refuse(PasswdTexts::NoPassword());
        if (first != second)
            return Refuse(PasswdTexts::PasswordsDiffer());
    } else {
        if (!ReadLine(first))
            return Refuse(PasswdTexts::NoPassword());
        if (first.endsWith('\r'))
            first.chop(1);
    }
    const QString password = QString::fromLocal8Bit(first);
    if (password.isEmpty())
        return Refuse(PasswdTexts::EmptyPassword());
    if (HoldsQuoteOrLineBreak(password))
        return Refuse(PasswdTexts::PasswordNotStorable());

    const std::optional<QString> hash = HashPassword(password);
    if (!hash)
        return Refuse(PasswdTexts::NoHash());
    if (append) {
        // Nothing is written unless the whole record can be.
        const QString path = QString::fromLocal8Bit(argv[2]);
        if (const std::optional<SettingsError> error = AppendRecordAtomically(path, {name, *hash}))
            return Refuse(error->Message());
        return 0;
    }
    const EncodedRecord record = EncodeRecord({name, *hash});
    if (record.problem)
        return Refuse(*record.problem);
    std::fwrite(record.bytes.constData(), 1, size_t(record.bytes.size()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
