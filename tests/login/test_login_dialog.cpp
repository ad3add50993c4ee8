/*
 * Drives the login dialog as a user would, with real key and mouse events, and compares what the
 * screen, the files and the recorded message boxes show afterwards. A test builds a Harness, which
 * writes the account files into a temporary folder, and then opens the dialog over it. A
 * successful credential check leads to the start-up callback, which counts its runs and can report
 * a reason to stop or run extra code midway. The files must be in place before the dialog opens,
 * because it reads them then, and tests that depend on keyboard focus first wait for the window to
 * become active.
 */
#include "FakeSecretStore.h"
#include "LoginFolder.h"
#include "RecordingMessageBoxes.h"
#include "login/LoginCore.h"
#include "login/frmLogin.h"
#include "shared/Module1.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

#include <memory>

namespace {

// One record in the quoted form both files use: Rec("op", "pw") gives "op","pw" followed by CR LF,
// in UTF-8. Quotes inside a value are not escaped, so pass plain values only.
QByteArray Rec(const QString& name, const QString& password)
{
    return (u'"' + name + QStringLiteral("\",\"") + password + QStringLiteral("\"\r\n")).toUtf8();
}

// A dialog over a temporary folder, shown and active so keys reach it.
struct Harness {
    // The dialog is given references to members declared here, and its callback captures this.
    // Keep dialog declared last: members are destroyed in reverse order, so it goes before the
    // objects it uses.
    LoginFolder folder;
    Module1 module;
    RecordingMessageBoxes boxes;
    FakeSecretStore store;
    // Counts runs of the start-up callback, including runs that end with a stop reason, so 1 alone
    // does not mean that the login was accepted.
    int mainWindowOpened = 0;
    std::optional<QString> stopReason;   // start-up stops with this reason when set
    std::function<void()> duringStartUp; // as a start-up box's event loop would run
    std::unique_ptr<frmLogin> dialog;

    // An empty argument writes no file at all, which is how a first run is set up. Rec("", "") is
    // different: it is a file holding one record with two empty fields.
    explicit Harness(const QByteArray& loginSet = Rec("op", "pw"), const QByteArray& startLoginSet = {})
    {
        if (!loginSet.isEmpty())
            folder.Write(LoginSetFile, loginSet);
        if (!startLoginSet.isEmpty())
            folder.Write(StartLoginSetFile, startLoginSet);
    }
    // Can be called again on the same Harness. The next dialog then sees the folder, store and
    // current user as the previous one left them, and the new dialog is constructed before the old
    // one is destroyed. The window may not be active yet on return.
    frmLogin& Open()
    {
        dialog = std::make_unique<frmLogin>(module.Accounts, module.CurrentUser, boxes, store, folder.path(),
                                            QStringLiteral("tulpe"), [this]() -> std::optional<QString> {
                                                // The members are read when the callback runs, not
                                                // when the dialog is built, so a test may set
                                                // duringStartUp or stopReason after Open(). An empty
                                                // optional lets the login go through.
                                                ++mainWindowOpened;
                                                if (duringStartUp)
                                                    duringStartUp();
                                                return stopReason;
                                            });
        dialog->show();
        dialog->activateWindow();
        return *dialog;
    }
    // Needs an open dialog. The result is null when no child has both this object name and type W.
    template <class W> W* Find(const char* name) const
    {
        return dialog->findChild<W*>(QLatin1StringView(name));
    }
    QString Focused() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("<none>");
    }
};

} // namespace

class TestLoginDialog : public QObject {
    Q_OBJECT

private slots:
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QString>("text");
        // Places are relative to the parent, not the dialog. Picture1 lies at (16, 48) in
        // Picture3, so txtUserName at (184, 24) appears at (200, 72) in the dialog.
        QTest::addColumn<QRect>("place");
        // Twips divided by 15.
        // clang-format off
        QTest::newRow("Picture3") << "Picture3" << "" << "" << QRect(0, 0, 441, 241);
        // A width of 393 pixels, for example, corresponds to 5895 twips.
        QTest::newRow("Label1") << "Label1" << "Picture3" << "QL4600 temperature acquisition software" << QRect(16, 16, 393, 25);
        QTest::newRow("Picture1") << "Picture1" << "Picture3" << "" << QRect(16, 48, 369, 177);
        QTest::newRow("lblLabels(0)") << "lblLabels(0)" << "Picture1" << "User Name(&U):" << QRect(72, 32, 96, 18);
        QTest::newRow("txtUserName") << "txtUserName" << "Picture1" << "" << QRect(184, 24, 107, 23);
        QTest::newRow("lblLabels(1)") << "lblLabels(1)" << "Picture1" << "PassWord(&P):" << QRect(72, 64, 64, 18);
        QTest::newRow("txtPassword") << "txtPassword" << "Picture1" << "" << QRect(184, 64, 107, 23);
        QTest::newRow("Check1") << "Check1" << "Picture1" << "Remember username and password" << QRect(72, 96, 233, 17);
        QTest::newRow("cmdOK") << "cmdOK" << "Picture1" << "Login" << QRect(136, 136, 76, 26);
        QTest::newRow("cmdCancel") << "cmdCancel" << "Picture1" << "Cancle" << QRect(224, 136, 76, 26);
        // clang-format on
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QFETCH(QString, text);
        QFETCH(QRect, place);
        Harness h;
        h.Open();
        QWidget* widget = h.dialog->findChild<QWidget*>(name);
        QVERIFY(widget);
        // Text width depends on the font in use, so for captions the listed width is only a lower
        // limit. Other widgets must match their rectangle exactly.
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget)) {
            // Captions keep their place and grow to show their whole text.
            QCOMPARE(widget->pos(), place.topLeft());
            QCOMPARE(widget->height(), place.height());
            QVERIFY(widget->width() >= place.width());
            QVERIFY(widget->width() >= widget->sizeHint().width());
        } else {
            QCOMPARE(widget->geometry(), place);
        }
        // An empty parentName stands for the dialog itself.
        QCOMPARE(parentName.isEmpty() ? h.dialog.get() : h.dialog->findChild<QWidget*>(parentName),
                 widget->parentWidget());
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), text);
        else if (auto* box = qobject_cast<QLineEdit*>(widget))
            QCOMPARE(box->text(), text);
    }

    void window()
    {
        Harness h;
        frmLogin& d = h.Open();
        QCOMPARE(d.windowTitle(), QString("Login"));
        // Smaller than Picture3, which is 441 by 241, so the panel's last 24 columns and 4 rows
        // are cut off by the dialog's edge.
        QCOMPARE(d.size(), QSize(417, 237));
        // Equal limits are what keep the user from resizing the window.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
        const QFont font = h.Find<QLabel>("Label1")->font();
        // family() returns the requested name, not the font finally matched, so this holds even on
        // a machine without that font.
        QCOMPARE(font.family(), QString("黑体"));
        QCOMPARE(font.pointSize(), 15);
        for (const char* panel : {"Picture3", "Picture1"}) {
            QWidget* w = h.Find<QWidget>(panel);
            // Without autoFillBackground a plain child widget does not paint its palette's Window
            // colour, so the white checked next would not show.
            QVERIFY(w->autoFillBackground());
            QCOMPARE(w->palette().color(QPalette::Window), QColor(Qt::white));
        }
        QVERIFY(!h.Find<QCheckBox>("Check1")->isChecked());
        // The buddy is what receives the focus when the label's access key is pressed;
        // accessKeys() tries the same links with real keys.
        QCOMPARE(h.Find<QLabel>("lblLabels(0)")->buddy(), h.Find<QWidget>("txtUserName"));
        QCOMPARE(h.Find<QLabel>("lblLabels(1)")->buddy(), h.Find<QWidget>("txtPassword"));
    }

    void passwordEcho()
    {
        Harness h;
        h.Open();
        auto* box = h.Find<QLineEdit>("txtPassword");
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        // The box is passed along because the masking character is the style's choice and a style
        // may answer differently for one widget.
        QCOMPARE(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), int('*'));
        QCOMPARE(h.Find<QLineEdit>("txtUserName")->echoMode(), QLineEdit::Normal);
    }

    void tabOrder()
    {
        Harness h;
        frmLogin& d = h.Open();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        h.Find<QWidget>("cmdCancel")->setFocus();
        QStringList order{h.Focused()};
        // Five Tabs from cmdCancel give six names; the last must be cmdCancel again, which shows
        // that the ring closes with no other stop in it.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << h.Focused();
        }
        QCOMPARE(order,
                 (QStringList{"cmdCancel", "cmdOK", "txtPassword", "txtUserName", "Check1", "cmdCancel"}));
    }

    void accessKeys()
    {
        Harness h;
        frmLogin& d = h.Open();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Starts outside both text boxes, so the first key has to move the focus to pass.
        h.Find<QWidget>("Check1")->setFocus();
        QTest::keyClick(&d, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(h.Focused(), QString("txtPassword"));
        QTest::keyClick(&d, Qt::Key_U, Qt::AltModifier);
        QCOMPARE(h.Focused(), QString("txtUserName"));
    }

    void focusWhenOpened_data()
    {
        QTest::addColumn<QByteArray>("startLoginSet");
        QTest::addColumn<QString>("focus");
        // The rows differ only in the remembered name: with one present, the password is the next
        // thing to type, so the focus skips ahead.
        QTest::newRow("nothing remembered") << Rec("", "") << "txtUserName";
        QTest::newRow("name remembered") << Rec("op", "") << "txtPassword";
    }
    void focusWhenOpened()
    {
        QFETCH(QByteArray, startLoginSet);
        QFETCH(QString, focus);
        Harness h(Rec("op", "pw"), startLoginSet);
        frmLogin& d = h.Open();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(h.Focused(), focus);
    }

    void enterInUserNameOnlyMovesOn()
    {
        Harness h;
        frmLogin& d = h.Open();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* name = h.Find<QLineEdit>("txtUserName");
        name->setFocus();
        QTest::keyClicks(name, "op");
        // Both boxes now hold a valid login, so if Enter in the name box did log in,
        // mainWindowOpened would become 1 and the test would fail.
        h.Find<QLineEdit>("txtPassword")->setText("pw");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(h.Focused(), QString("txtPassword"));
        // The focus is already in txtPassword, but keyClick delivers to the widget it is given, so
        // the name box still gets this key. Keypad Enter is a separate key code from Return and
        // needs its own check.
        QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(h.mainWindowOpened, 0);
        QVERIFY(h.boxes.shown.isEmpty());
        QVERIFY(d.isVisible());
    }

    void enterLogsIn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("Return in txtPassword") << "txtPassword" << int(Qt::Key_Return);
        QTest::newRow("keypad Enter in txtPassword") << "txtPassword" << int(Qt::Key_Enter);
        QTest::newRow("Return on Check1") << "Check1" << int(Qt::Key_Return);
    }
    void enterLogsIn()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        Harness h;
        frmLogin& d = h.Open();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        h.Find<QLineEdit>("txtUserName")->setText("op");
        auto* password = h.Find<QLineEdit>("txtPassword");
        QWidget* target = h.dialog->findChild<QWidget*>(control);
        target->setFocus();

        // A wrong password first, then the right one in the same dialog: a refused attempt must
        // leave it usable. The key goes straight to target both times, wherever the focus went
        // after the warning.
        password->setText("wrong");
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(h.boxes.shown, (QList<RecordedMessage>{{LoginText::WrongCredentials(),
                                                         LoginText::ErrorTitle(), MessageIcon::Warning}}));
        QVERIFY(d.isVisible());
        QCOMPARE(password->text(), QString("wrong")); // texts stay as typed

        password->setText("pw");
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(h.mainWindowOpened, 1);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        // The name reaches the module through the reference given to the dialog in Open().
        QCOMPARE(h.module.CurrentUser, QString("op"));
    }

    void clickLogsIn()
    {
        Harness h;
        frmLogin& d = h.Open();
        h.Find<QLineEdit>("txtUserName")->setText("op");
        h.Find<QLineEdit>("txtPassword")->setText("pw");
        QTest::mouseClick(h.Find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(h.mainWindowOpened, 1);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void startUpFailureKeepsDialogOpen()
    {
        Harness h;
        // The credentials below are valid, so the callback does run and the count becomes 1. The
        // refusal comes from this reason, which the expected box shows on a second line below the
        // fixed text.
        h.stopReason = QStringLiteral("ModSet.set：文件不存在");
        frmLogin& d = h.Open();
        h.Find<QLineEdit>("txtUserName")->setText("op");
        h.Find<QLineEdit>("txtPassword")->setText("pw");
        QTest::mouseClick(h.Find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(h.mainWindowOpened, 1);
        QCOMPARE(h.boxes.shown,
                 (QList<RecordedMessage>{
                     {" 登录失败，请检查您是否有此权限或与系统管理员联系！\nModSet.set：文件不存在", "提示",
                      MessageIcon::Warning}}));
        QVERIFY(d.isVisible());
        // Rejected is also a dialog's initial result, so this only rules out acceptance. The
        // visibility check above shows that it was not closed.
        QCOMPARE(d.result(), int(QDialog::Rejected)); // not accepted
        QCOMPARE(h.module.CurrentUser, QString());
    }

    void cancelAndCloseReject_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancle button") << false;
        QTest::newRow("close box") << true;
    }
    void cancelAndCloseReject()
    {
        QFETCH(bool, closeBox);
        Harness h;
        frmLogin& d = h.Open();
        // The result code cannot tell a rejection from an untouched dialog, so the signal is
        // counted. The spy must exist before the action.
        QSignalSpy rejected(&d, &QDialog::rejected);
        if (closeBox)
            d.close();
        else
            QTest::mouseClick(h.Find<QPushButton>("cmdCancel"), Qt::LeftButton);
        QCOMPARE(rejected.size(), 1);
        QVERIFY(!d.isVisible());
        QCOMPARE(h.mainWindowOpened, 0);
    }

    // While the start-up's boxes run their event loops, a second click or the
    // close box must neither start a second login nor drop the running one.
    void clicksDuringTheStartUpAreIgnored()
    {
        Harness h;
        frmLogin& d = h.Open();
        // Runs inside the callback, after the first click has passed the credential check and
        // before the login completes. A second login started here would call the callback again
        // and raise the count above 1.
        h.duringStartUp = [&] {
            QTest::mouseClick(h.Find<QPushButton>("cmdOK"), Qt::LeftButton);
            QTest::mouseClick(h.Find<QPushButton>("cmdCancel"), Qt::LeftButton);
            d.close();
        };
        QSignalSpy rejected(&d, &QDialog::rejected);
        h.Find<QLineEdit>("txtUserName")->setText("op");
        h.Find<QLineEdit>("txtPassword")->setText("pw");
        // Remembering the login makes it write to the store, so a repeated login would also show
        // up as a second "op" in store.writes.
        h.Find<QCheckBox>("Check1")->setChecked(true);
        QTest::mouseClick(h.Find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(h.store.writes, QStringList{"op"});
        QCOMPARE(h.mainWindowOpened, 1);
        QCOMPARE(rejected.size(), 0);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The file keeps an empty first record and then the name with an empty password field; the
        // password itself is not written there.
        QCOMPARE(h.folder.Read(StartLoginSetFile), Rec("", "") + Rec("op", ""));
    }

    void firstRunThroughTheDialog()
    {
        // No login.set exists, so opening the dialog has to create the first account. The braces
        // matter: QByteArray() in their place would make this line declare a function.
        Harness h(QByteArray{});
        frmLogin& d = h.Open();
        QVERIFY(h.boxes.shown.isEmpty());
        // Only the start of the record is compared, since an encoded Argon2 hash goes on with its
        // parameters, salt and digest.
        QVERIFY(h.folder.Read(LoginSetFile).startsWith("\"tulpe\",\"$argon2id$"));
        QCOMPARE(h.folder.Read(StartLoginSetFile), Rec("", ""));
        h.Find<QLineEdit>("txtUserName")->setText("tulpe");
        h.Find<QLineEdit>("txtPassword")->setText("tulpe");
        QTest::mouseClick(h.Find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(h.module.CurrentUser, QString("tulpe"));
    }

    void rememberedLoginPrefillsNextDialog()
    {
        Harness h(Rec("op", "pw"));
        h.Open();
        h.Find<QLineEdit>("txtUserName")->setText("op");
        h.Find<QLineEdit>("txtPassword")->setText("pw");
        h.Find<QCheckBox>("Check1")->setChecked(true);
        QTest::mouseClick(h.Find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(h.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(h.folder.Read(StartLoginSetFile), Rec("", "") + Rec("op", ""));

        // Second dialog over the same folder and store. The start-up file has no password, so "pw"
        // in the box cannot come from that file. The check box starts cleared even though the last
        // login was remembered.
        h.Open();
        QCOMPARE(h.Find<QLineEdit>("txtUserName")->text(), QString("op"));
        QCOMPARE(h.Find<QLineEdit>("txtPassword")->text(), QString("pw"));
        QVERIFY(!h.Find<QCheckBox>("Check1")->isChecked());
    }

    void olderFormPrefillsBothBoxes()
    {
        // Here the password stands in the start-up file itself, so it is taken from there and the
        // store is not asked. "old" has no account in login.set, which shows that prefilling does
        // not depend on a matching account.
        Harness h(Rec("op", "pw"), Rec("", "") + Rec("old", "old-pw"));
        h.Open();
        QCOMPARE(h.Find<QLineEdit>("txtUserName")->text(), QString("old"));
        QCOMPARE(h.Find<QLineEdit>("txtPassword")->text(), QString("old-pw"));
        QVERIFY(h.store.reads.isEmpty());
    }

    void faultyLineWarnsOnceAndTheRestLogsIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // clang-format off
        QTest::newRow("before the faulty line") << "op" << "pw";
        QTest::newRow("after the faulty line") << "other" << "x";
        // clang-format on
    }
    void faultyLineWarnsOnceAndTheRestLogsIn()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        Harness h(Rec("op", "pw") + "\r\n\"stray,\"q\"\r\n   \r\n" + Rec("other", "x") + "\r\n");
        h.Open();
        QCOMPARE(h.boxes.shown,
                 (QList<RecordedMessage>{
                     {"login.set：第 3 行的记录无法读取，已跳过（第 3 行第 1 个字段的右引号后还有文字）",
                      "提示", MessageIcon::Warning}}));
        h.Find<QLineEdit>("txtUserName")->setText(name);
        h.Find<QLineEdit>("txtPassword")->setText(password);
        QTest::mouseClick(h.Find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(h.dialog->result(), int(QDialog::Accepted));
        // Still the one box from opening: logging in must not repeat the warning.
        QCOMPARE(h.boxes.shown.size(), 1);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLoginDialog)
#include "test_login_dialog.moc"
