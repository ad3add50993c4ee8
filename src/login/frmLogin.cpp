#include "login/frmLogin.h"

#include "login/LoginCore.h"
#include "shared/MessageBoxes.h"
#include "shared/Module1.h"
#include "texts/AccessTexts.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

template <class W> W* Place(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1StringView(name));
    widget->setGeometry(::Place(left, top, width, height));
    return widget;
}

// A caption keeps its place but grows to its text: the places were drawn for
// a narrower font than the ones installed here, and a cut-off caption helps nobody.
template <class W> W* PlaceCaption(W* widget, const char* name, int left, int top, int width, int height)
{
    Place(widget, name, left, top, width, height);
    widget->resize(std::max(widget->width(), widget->sizeHint().width()), widget->height());
    return widget;
}

QFrame* WhitePanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

bool IsEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

frmLogin::frmLogin(AccountTable& accounts, QString& CurrentUser, MessageBoxes& boxes, SecretStore& store,
                   QString appFolder, QString initialAccount, OpenMainWindow openMainWindow, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      accounts_(accounts), CurrentUser_(CurrentUser), boxes_(boxes), store_(store),
      appFolder_(std::move(appFolder)), openMainWindow_(std::move(openMainWindow))
{
    BuildControls();

    const DialogStartResult start = StartLoginDialog(accounts_, store_, appFolder_, initialAccount);
    for (const SettingsError& problem : start.problems)
        boxes_.Show(problem.Message(), LoginText::NoticeTitle(), MessageIcon::Warning);
    if (start.rememberedInClear)
        rememberedInClear_ = start.remembered;
    txtUserName->setText(start.remembered.userName);
    txtPassword->setText(start.remembered.password);
    (txtUserName->text().isEmpty() ? txtUserName : txtPassword)->setFocus();
}

void frmLogin::BuildControls()
{
    setWindowTitle(QStringLiteral("Login"));
    setFixedSize(Px(6255), Px(3555));

    Picture3 = Place(WhitePanel(this), "Picture3", 0, 0, 6615, 3615);

    // "黑体" is registered as a substitute for an installed CJK font at start.
    auto* caption = new QLabel(QStringLiteral("QL4600 temperature acquisition software"), Picture3);
    QFont title(QStringLiteral("黑体"));
    title.setPointSize(15);
    caption->setFont(title);
    Label1 = PlaceCaption(caption, "Label1", 240, 240, 5895, 375);
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);

    Picture1 = Place(WhitePanel(Picture3), "Picture1", 240, 720, 5535, 2655);
    lblLabels[0] = PlaceCaption(new QLabel(QStringLiteral("User Name(&U):"), Picture1), "lblLabels(0)", 1080,
                                480, 1440, 270);
    txtUserName = Place(new QLineEdit(Picture1), "txtUserName", 2760, 360, 1605, 345);
    lblLabels[1] = PlaceCaption(new QLabel(QStringLiteral("PassWord(&P):"), Picture1), "lblLabels(1)", 1080,
                                960, 960, 270);
    txtPassword = Place(new QLineEdit(Picture1), "txtPassword", 2760, 960, 1605, 345);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // '*'
    Check1 = PlaceCaption(new QCheckBox(QStringLiteral("Remember username and password"), Picture1), "Check1",
                          1080, 1440, 3495, 255);
    cmdOK = Place(new QPushButton(QStringLiteral("Login"), Picture1), "cmdOK", 2040, 2040, 1140, 390);
    cmdCancel =
        Place(new QPushButton(QStringLiteral("Cancle"), Picture1), "cmdCancel", 3360, 2040, 1140, 390);

    // The labels name their boxes for Alt+U and Alt+P and for screen readers.
    lblLabels[0]->setBuddy(txtUserName);
    lblLabels[1]->setBuddy(txtPassword);
    // In the console's language, though the captions are English.
    txtUserName->setAccessibleName(AccessTexts::UserName());
    txtPassword->setAccessibleName(AccessTexts::Password());
    Check1->setAccessibleName(AccessTexts::Remember());
    cmdOK->setAccessibleName(AccessTexts::LogIn());
    cmdCancel->setAccessibleName(AccessTexts::CancelLogIn());

    setTabOrder(cmdCancel, cmdOK);
    setTabOrder(cmdOK, txtPassword);
    setTabOrder(txtPassword, txtUserName);
    setTabOrder(txtUserName, Check1);

    // Enter reaching the dialog presses cmdOK, so Enter in txtPassword or on
    // Check1 logs in; a focused button takes Enter itself, as buttons do.
    cmdOK->setDefault(true);
    txtUserName->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::TryLogin);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::reject);
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in txtUserName only moves on to the password; it never logs in.
    if (watched == txtUserName && IsEnter(event)) {
        txtPassword->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::TryLogin()
{
    // The start-up's message boxes run local event loops; a second attempt
    // must not start inside the first.
    if (loginRunning_)
        return;
    loginRunning_ = true;
    const LoginAttempt attempt{txtUserName->text(), txtPassword->text(), Check1->isChecked(),
                               rememberedInClear_};
    const bool loggedIn =
        ::TryLogin(accounts_, CurrentUser_, boxes_, store_, appFolder_, attempt, openMainWindow_);
    loginRunning_ = false;
    if (loginTold_ && !attempt.userName.isEmpty())
        loginTold_(attempt.userName, loggedIn);
    if (loggedIn)
        accept();
}

void frmLogin::reject()
{
    // Closing in the middle of a login would leave it half done.
    if (!loginRunning_)
        QDialog::reject();
}
