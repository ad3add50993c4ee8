/*
 * Types names and passwords into the login dialog's own fields, clicks its button and compares
 * what the dialog's listener heard with the expected outcome. The same listener hands each attempt
 * to a history writer, so the test can then open the resulting database, count its login row and
 * search the raw bytes for the password. The writer has to end before the file is read, which the
 * inner block sees to.
 */
#include "HistoryTestKey.h"
#include "FakeSecretStore.h"
#include "LoginFolder.h"
#include "RecordingMessageBoxes.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "login/frmLogin.h"
#include "shared/Module1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Told = QList<QPair<QString, bool>>;

} // namespace

// The login dialog tells every attempt with a name, and how it ended, to the
// history; the password never reaches history.db.
class TestHistoryLogins : public QObject {
    Q_OBJECT

private slots:
    void attemptsAreTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stop"); // start-up stops with this reason when not empty
        QTest::addColumn<Told>("told");
        QTest::newRow("good login") << "op" << "pw-secret" << "" << Told{{"op", true}};
        QTest::newRow("wrong password") << "op" << "nope-secret" << "" << Told{{"op", false}};
        QTest::newRow("unknown name") << "eve" << "pw-secret" << "" << Told{{"eve", false}};
        // Name and password are right here, yet the attempt counts as a failed login because the
        // stop callback returns a reason.
        QTest::newRow("start-up stopped") << "op" << "pw-secret" << "ModSet.set 缺失" << Told{{"op", false}};
        QTest::newRow("no name: no attempt") << "" << "pw-secret" << "" << Told{};
    }
    void attemptsAreTold()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, stop);
        QFETCH(Told, told);
        LoginFolder folder;
        QVERIFY(folder.Write(LoginSetFile, "\"op\",\"pw-secret\"\r\n"));
        Module1 module;
        RecordingMessageBoxes boxes;
        FakeSecretStore store;
        Told heard;
        {
            // Declared before the dialog and so destroyed after it: the dialog's listener holds
            // the writer by reference.
            HistoryWriter history(folder.File(HistoryFileName), TestHistoryKey());
            frmLogin dialog(module.Accounts, module.CurrentUser, boxes, store, folder.path(), QStringLiteral("tulpe"),
                            [&stop]() -> std::optional<QString> {
                                return stop.isEmpty() ? std::nullopt : std::optional<QString>(stop);
                            });
            dialog.SetLoginListener([&](const QString& userName, bool loggedIn) {
                heard.append({userName, loggedIn});
                history.Add(LoginEntry{QDateTime::currentDateTime(), userName, loggedIn});
            });
            dialog.findChild<QLineEdit*>("txtUserName")->setText(name);
            dialog.findChild<QLineEdit*>("txtPassword")->setText(password);
            dialog.findChild<QPushButton*>("cmdOK")->click();
            QCOMPARE(heard, told);
        } // the writer's end flushes what waits
        HistoryDatabase database;
        if (told.isEmpty()) {
            // Without an attempt nothing was added, and then not even an empty history file may
            // exist.
            QVERIFY(!QFile::exists(folder.File(HistoryFileName)));
            return;
        }
        // The call returns something only when there is a problem, so an empty result is success.
        QVERIFY(!database.OpenForReading(folder.File(HistoryFileName)));
        QCOMPARE(database.Verify().rows[HistoryHeads::LoginsAt], 1);
        database.Close();
        for (const QString& file : {HistoryFileName, HistoryFileName + "-wal"})
            QVERIFY(!folder.Read(file).contains(password.toUtf8()));
        // The same byte search does find the name, so text in the file is readable and not finding
        // the password means something.
        QVERIFY(folder.Read(HistoryFileName).contains(name.toUtf8()));
    }
};

QTEST_MAIN(TestHistoryLogins)
#include "test_history_logins.moc"
