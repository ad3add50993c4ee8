// The remembered password against a real secret service: run through
// with-keyring.sh, which starts a private D-Bus session and gnome-keyring.
// Every login runs in a child process, as one run of the console does.

#include "LoginFolder.h"
#include "RecordingMessageBoxes.h"
#include "login/KeychainSecretStore.h"
#include "login/LoginCore.h"
#include "login/PasswordHash.h"
#include "login/frmLogin.h"
#include "shared/Module1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>
#include <QtTest>

#include <cstdio>

namespace {

// Owns the secret service's bus name and never answers, as a hung service does.
class SilentService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Returning true tells QtDBus that the message was dealt with, so it sends no error reply in
    // this object's place and the caller keeps waiting.
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
};

// One run of the console's login: prints the prefill, then logs in when a
// name and password are given (remembering ticked unless "unticked" follows),
// waits up to 5 s for the secret service to take the password, and prints the
// outcome, how long the login took and every message shown.
int ChildRun(const QStringList& args)
{
    // Declared outside the branch so that it lives until the run ends: the bus connection holds a
    // pointer to it, not a copy.
    SilentService silent;
    if (args[0] == "--silent-service") {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // SubPath makes the object at "/" receive the calls for the paths beneath it too, so a
        // call to a deeper object path also goes unanswered instead of failing with an unknown
        // object error.
        if (!bus.registerService("org.freedesktop.secrets") ||
            !bus.registerVirtualObject("/", &silent, QDBusConnection::SubPath)) {
            std::fputs("cannot own org.freedesktop.secrets\n", stderr);
            return 3;
        }
    }
    Module1 module;
    RecordingMessageBoxes boxes;
    KeychainSecretStore store;
    frmLogin dialog(module.Accounts, module.CurrentUser, boxes, store, args[1], QStringLiteral("tulpe"),
                    []() -> std::optional<QString> { return std::nullopt; });
    QTextStream out(stdout);
    // Printed before setText overwrites the boxes. A run that logs in therefore still reports what
    // it was prefilled with, which laterRememberReplacesThePassword relies on.
    out << "name=" << dialog.txtUserName->text() << "\npassword=" << dialog.txtPassword->text() << "\n";
    if (args.size() >= 4) {
        dialog.txtUserName->setText(args[2]);
        dialog.txtPassword->setText(args[3]);
        // The size is tested first, so args[4] is not read when the list ends at the password.
        dialog.Check1->setChecked(args.size() < 5 || args[4] != "unticked");
        QElapsedTimer clock;
        clock.start();
        dialog.cmdOK->click();
        // Taken right after the click, so it covers what the login does before click() returns and
        // leaves out the wait for pending writes below.
        out << "loginMs=" << clock.elapsed() << "\n";
        out << "result=" << (dialog.result() == QDialog::Accepted ? "accepted" : "open") << "\n";
        // The answer to a write arrives through the event loop, so events are processed here.
        // Without this the process could end with the password still on its way, and a message
        // shown on failure would be missing from the output.
        QDeadlineTimer answered(5000);
        while (store.PendingWrites() > 0 && !answered.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // A line break inside a prompt is printed as a backslash and an n, since RunChild takes one
    // output line as one entry. The title follows the last bar.
    for (const RecordedMessage& message : boxes.shown)
        out << "message=" << QString(message.prompt).replace(u'\n', QStringLiteral("\\n")) << "|"
            << message.title << "\n";
    return 0;
}

// What a child printed, split at the first equals sign of a line. The exit code stays -1 when the
// child could not start, ran too long or crashed.
struct ChildOutput {
    QMap<QString, QString> values;
    QStringList messages;
    int exitCode = -1;
    qint64 elapsedMs = 0;
};

// Runs a program to its end and parses its standard output. Its standard error is forwarded to the
// test's own, so diagnostics show in the log and do not mix with the parsed lines.
ChildOutput RunChild(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(program, args);
    ChildOutput output;
    // Also false when the program could not be started. The second wait reaps the killed child
    // before the QProcess is destroyed, and the caller gets the exit code -1.
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return output;
    }
    output.elapsedMs = clock.elapsed();
    output.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    for (const QString& line :
         QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // Cut at the first equals sign, so a value may hold more of them: "password=a=b" gives the
        // key "password" and the value "a=b".
        const qsizetype eq = line.indexOf('=');
        const QString key = line.left(eq);
        if (key == "message")
            output.messages << line.mid(eq + 1);
        else
            output.values.insert(key, line.mid(eq + 1));
    }
    return output;
}

// Starts this same test program again. main() sees the mode word as first argument and goes to
// ChildRun instead of the tests.
ChildOutput RunLogin(const QStringList& args,
                     const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    return RunChild(QCoreApplication::applicationFilePath(), args, env);
}

// One record as the files hold it, in UTF-8 and closed by CR LF: Rec("op", "") gives "op","" and a
// line end. The texts go in unescaped, so they must hold no quote.
QByteArray Rec(const QString& name, const QString& password)
{
    return (u'"' + name + QStringLiteral("\",\"") + password + QStringLiteral("\"\r\n")).toUtf8();
}

} // namespace

// The tests that use the keyring share it, so they keep to different account names (op, changer,
// mover); otherwise one test would find the password another one left behind.
class TestLoginKeyring : public QObject {
    Q_OBJECT

private:
    // Only inside with-keyring.sh: never write into the user's own keyring.
    static bool KeyringReady() { return qgetenv("VX_KEYRING_READY") == "1"; }
    static QByteArray KeyringProblem()
    {
        const QByteArray problem = qgetenv("VX_KEYRING_PROBLEM");
        return "no secret service for the test: " +
               (problem.isEmpty() ? QByteArray("not run through tests/login/with-keyring.sh") : problem);
    }

private slots:
    void rememberedInOneRunFoundInTheNext()
    {
        if (!KeyringReady())
            QSKIP(KeyringProblem().constData());
        LoginFolder folder;
        const QString password = QStringLiteral("Kx7-秘密-remembered");
        // Stored as a hash, so that the check below can demand that no file in the folder holds
        // the clear password.
        QVERIFY(folder.Write(LoginSetFile, Rec("op", HashPassword(password, HashCost::Minimal).value())));

        const ChildOutput first = RunLogin({"--run", folder.path(), "op", password});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.values.value("result"), QString("accepted"));
        QCOMPARE(first.messages, QStringList{});
        // The name is remembered in the file with an empty password field, behind a record of two
        // empty texts.
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("op", ""));

        // Without a name and password the child stops after printing the prefill, so this run
        // changes no login.
        const ChildOutput next = RunLogin({"--run", folder.path()});
        QCOMPARE(next.exitCode, 0);
        QCOMPARE(next.values.value("name"), QString("op"));
        QCOMPARE(next.values.value("password"), password);
        QVERIFY(!folder.AnyFileHolds(password));

        // Found by a store object of this process as well.
        KeychainSecretStore store;
        QCOMPARE(store.Read("op"), std::optional<QString>(password));
        // A name without an entry gives no value at all, which differs from an empty password.
        QCOMPARE(store.Read("nobody"), std::optional<QString>());
    }

    void laterRememberReplacesThePassword()
    {
        if (!KeyringReady())
            QSKIP(KeyringProblem().constData());
        LoginFolder folder;
        QVERIFY(folder.Write(LoginSetFile, Rec("changer", "first-pw")));
        QCOMPARE(RunLogin({"--run", folder.path(), "changer", "first-pw"}).values.value("result"),
                 QString("accepted"));
        // The account now has another password while the keyring still holds the old one.
        QVERIFY(folder.Write(LoginSetFile, Rec("changer", "second-pw")));
        const ChildOutput second = RunLogin({"--run", folder.path(), "changer", "second-pw"});
        QCOMPARE(second.values.value("password"), QString("first-pw")); // prefilled from the first run
        QCOMPARE(second.values.value("result"), QString("accepted"));
        QCOMPARE(RunLogin({"--run", folder.path()}).values.value("password"), QString("second-pw"));
    }

    void noSessionBus()
    {
        LoginFolder folder;
        QVERIFY(folder.Write(LoginSetFile, Rec("op", "pw-no-bus")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No socket exists at this path, so the connection fails and the user's own bus is not
        // reached. That is why this test needs no KeyringReady check.
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.File("no-bus-here"));
        const ChildOutput run = RunLogin({"--run", folder.path(), "op", "pw-no-bus"}, env);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.values.value("result"), QString("accepted"));
        QCOMPARE(run.messages.size(), 1);
        // An entry is the prompt, a bar and the title, so the start checks the prompt and the end
        // checks the title.
        QVERIFY2(run.messages[0].startsWith(QStringLiteral("密码未能记住：")) &&
                     run.messages[0].endsWith("|提示"),
                 qPrintable(run.messages[0]));
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("op", ""));
        const ChildOutput next = RunLogin({"--run", folder.path()}, env);
        QCOMPARE(next.values.value("name"), QString("op"));
        QCOMPARE(next.values.value("password"), QString());
        QVERIFY(!folder.AnyFileHolds("pw-no-bus") || folder.Read(LoginSetFile) == Rec("op", "pw-no-bus"));
    }

    // The older form kept the remembered password in clear in startlogin.set.
    void clearRememberedPasswordMovesToTheKeyring()
    {
        if (!KeyringReady())
            QSKIP(KeyringProblem().constData());
        LoginFolder folder;
        const QString password = QStringLiteral("Clear-旧-pw");
        QVERIFY(folder.Write(LoginSetFile, Rec("mover", HashPassword(password, HashCost::Minimal).value())));
        // The extra CR LF is an empty last line, which has to survive when the record is
        // rewritten.
        QVERIFY(folder.Write(StartLoginSetFile, Rec("", "") + Rec("mover", password) + "\r\n"));
        // Unticked, so the password found by the next run comes from moving the old entry and not
        // from remembering this login.
        const ChildOutput first = RunLogin({"--run", folder.path(), "mover", password, "unticked"});
        QCOMPARE(first.values.value("name"), QString("mover"));
        QCOMPARE(first.values.value("password"), password);
        QCOMPARE(first.values.value("result"), QString("accepted"));
        QCOMPARE(first.messages, QStringList{});
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("mover", "") + "\r\n");
        QVERIFY(!folder.AnyFileHolds(password));

        const ChildOutput next = RunLogin({"--run", folder.path()});
        QCOMPARE(next.values.value("name"), QString("mover"));
        QCOMPARE(next.values.value("password"), password);
    }

    // A service that never answers the write: the login goes on at once and
    // nothing is reported, since nothing is known to have failed.
    void silentServiceDoesNotHoldTheLogin()
    {
        if (QStandardPaths::findExecutable("dbus-run-session").isEmpty())
            QSKIP("dbus-run-session is not installed");
        LoginFolder folder;
        QVERIFY(folder.Write(LoginSetFile, Rec("op", "pw")));
        // dbus-run-session opens a bus of its own for the child, so the service name is free
        // there. It passes on the child's exit code, so a 3 from ChildRun would show below.
        const ChildOutput run = RunChild(
            "dbus-run-session",
            {"--", QCoreApplication::applicationFilePath(), "--silent-service", folder.path(), "op", "pw"},
            QProcessEnvironment::systemEnvironment());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.values.value("result"), QString("accepted"));
        QCOMPARE(run.messages, QStringList{});
        const int loginMs = run.values.value("loginMs").toInt();
        QVERIFY2(loginMs < 1000, qPrintable(QString::number(loginMs)));
        QCOMPARE(folder.Read(StartLoginSetFile), Rec("", "") + Rec("op", ""));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // ChildRun reads args[1] without a check, so a mode word without a folder falls through to the
    // test runner.
    if (!args.isEmpty() && (args[0] == "--run" || args[0] == "--silent-service") && args.size() >= 2)
        return ChildRun(args);
    TestLoginKeyring test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_login_keyring.moc"
