/*
 * Runs the build's defaults step as a child process on temporary folders and compares the bytes it
 * leaves there. The folder the build itself filled is read and copied from, not written, since
 * other runs share it. The last test carries those files into a folder of its own and drives the
 * login dialog with them until the main window shows. The tests share no state, so they can run in
 * any order.
 */
#include "FakeSecretStore.h"
#include "RecordingMessageBoxes.h"
#include "TestFiles.h"
#include "login/frmLogin.h"
#include "settings/SettingsFiles.h"
#include "shared/Module1.h"
#include "ui/frmMain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// VX_CONSOLE_FOLDER: the folder the build put vx2810-console in.
// VX_DEFAULTS_RUN: the command the build runs to lay the defaults there, less its folder.

namespace {

// Runs the build's defaults step on folder, as a build would.
bool RunDefaultsStep(const QString& folder)
{
    // Splitting at '|' rather than at blanks keeps a path with blanks in one piece. The first part
    // is the program; the folder goes ahead of the arguments that are left.
    QStringList command = QString(VX_DEFAULTS_RUN).split('|');
    const QString program = command.takeFirst();
    command.prepend("-DFOLDER=" + folder);
    QProcess step;
    step.start(program, command);
    // waitForFinished is false when the program did not start or is still running after 60
    // seconds. The exit status is asked before the exit code, because the code means nothing after
    // a crash.
    return step.waitForFinished(60000) && step.exitStatus() == QProcess::NormalExit && step.exitCode() == 0;
}

} // namespace

class TestPortableDefaults : public QObject {
    Q_OBJECT

private slots:
    void theBuildFolderHoldsBothFiles()
    {
        const QString folder = VX_CONSOLE_FOLDER;
        QVERIFY(QFileInfo(folder + "/vx2810-console").isExecutable());
        // Another run may have edited them; they must still be good records.
        const Loaded<CommSettings> comm = ReadCommSet(folder);
        QVERIFY2(comm.ok(), qPrintable(comm.error ? comm.error->Message() : QString()));
        const Loaded<ModSettings> modset = ReadModSet(folder);
        QVERIFY2(modset.ok(), qPrintable(modset.error ? modset.error->Message() : QString()));
    }

    void aFreshFolderGetsTheDefaults()
    {
        QTemporaryDir dir;
        QVERIFY(RunDefaultsStep(dir.path()));
        QCOMPARE(ReadBytes(dir.filePath("comm.set")), QByteArray("1,9600\r\n"));
        QCOMPARE(ReadBytes(dir.filePath("ModSet.set")), QByteArray("1,2,16,1\r\n"));
    }

    void aSecondBuildLeavesEditedFilesAlone_data()
    {
        QTest::addColumn<QByteArray>("comm"); // empty: removed before the second build
        QTest::addColumn<QByteArray>("modset");
        QTest::newRow("both edited") << QByteArray("4,38400\r\n") << QByteArray("1,5,8,2\r\n");
        // QByteArray("") is empty but not null, so this row writes files of zero bytes and expects
        // them to stay so. The null array in the next row is what stands for removal.
        QTest::newRow("edited to nothing") << QByteArray("") << QByteArray("");
        QTest::newRow("comm.set removed") << QByteArray() << QByteArray("1,5,8,2\r\n");
    }
    void aSecondBuildLeavesEditedFilesAlone()
    {
        QFETCH(QByteArray, comm);
        QFETCH(QByteArray, modset);
        QTemporaryDir dir;
        QVERIFY(RunDefaultsStep(dir.path()));
        if (comm.isNull())
            QVERIFY(QFile::remove(dir.filePath("comm.set")));
        else
            QVERIFY(WriteFile(dir.filePath("comm.set"), comm));
        QVERIFY(WriteFile(dir.filePath("ModSet.set"), modset));
        QVERIFY(RunDefaultsStep(dir.path()));
        // The step decides for each file by itself: a removed comm.set comes back with its default
        // while the edited ModSet.set beside it is kept.
        QCOMPARE(ReadBytes(dir.filePath("comm.set")), comm.isNull() ? QByteArray("1,9600\r\n") : comm);
        QCOMPARE(ReadBytes(dir.filePath("ModSet.set")), modset);
    }

    void theInitialAccountReachesTheMainWindow()
    {
        // A fresh portable folder: the console and what the build laid beside it.
        QTemporaryDir app;
        for (const QString& name : {CommSetFile, ModSetFile})
            QVERIFY(QFile::copy(QString(VX_CONSOLE_FOLDER) + '/' + name, app.filePath(name)));
        // COM1 is no device of this machine: the test must not open a real port.
        QVERIFY(
            WriteFile(app.filePath(PortsSetFile), "\"COM1\",\"" + app.filePath("noport").toUtf8() + "\"\r\n"));

        Module1 module;
        RecordingMessageBoxes boxes;
        FakeSecretStore secrets;
        // Declared before the dialog, whose callback fills it through a reference, so that it
        // outlives the dialog.
        std::unique_ptr<frmMain> main;
        frmLogin login(module.Accounts, module.CurrentUser, boxes, secrets, app.path(),
                       QStringLiteral("tulpe"), [&]() -> std::optional<QString> {
                           // The window is handed to main once Load has reported nothing. If Load
                           // returns a text, the window is destroyed here, main stays null and the
                           // check below fails.
                           auto window = std::make_unique<frmMain>(module.Port, boxes, app.path());
                           if (std::optional<QString> stopped = window->Load())
                               return stopped;
                           main = std::move(window);
                           main->show();
                           return std::nullopt;
                       });
        login.show();
        login.findChild<QLineEdit*>("txtUserName")->setText("tulpe");
        login.findChild<QLineEdit*>("txtPassword")->setText("tulpe");
        // The click is delivered before mouseClick returns, so the result can be read without
        // running an event loop.
        QTest::mouseClick(login.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(main && main->isVisible());
        QCOMPARE(module.CurrentUser, QString("tulpe"));
        // The text means "login failed". Boxes with other prompts are let through.
        for (const RecordedMessage& box : boxes.shown)
            QVERIFY2(!box.prompt.contains(QStringLiteral("登录失败")), qPrintable(box.prompt));
    }
};

// Makes a QApplication, which the dialog and the window need.
QTEST_MAIN(TestPortableDefaults)
#include "test_portable_defaults.moc"
