/*
 * Builds the main window's control tree and keeps the status lamp. BuildMainWindowControls sets up
 * the window, creates the tab pages, lets the page builders fill them and the shared struct, then
 * adds the command frame, the accessible names and the first lamp state. The struct holds plain
 * pointers; Qt's parent chain owns the objects, so they are valid only while the window lives. The
 * lamp has no state variable: the stacking order of its images is the state.
 */
#include "ui/MainWindowControls.h"

#include "shared/ApplicationTitle.h"
#include "ui/ControlFactory.h"
#include "ui/MainWindowAccess.h"
#include "ui/Pages.h"
#include "ui/ShapedTextKeeper.h"
#include "widgets/OwnBackground.h"
#include "widgets/Twips.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

// The resources live in a static library: reference them, or the linker drops them.
static void InitUiResources()
{
    // Qt requires this macro to be used outside any namespace, so the function stands apart from
    // the unnamed one below.
    Q_INIT_RESOURCE(ui);
}

namespace {

QWidget* NewPage(QTabWidget* tabs, const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    // Pages show the button face colour; their controls take it over unless they set their own.
    QPalette palette = page->palette();
    // Child widgets inherit this palette entry, which is how the colour reaches the controls
    // placed on the page later.
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    page->setPalette(palette);
    // A plain child widget does not fill its background unless told to, so the palette colour
    // alone would not show.
    page->setAutoFillBackground(true);
    // The page was made without a parent; addTab takes it over. The order of the calls decides the
    // order of the tabs.
    tabs->addTab(page, caption);
    return page;
}

// The places inside the frame are relative to the frame, not to the window. The frame is 12615
// twips wide in a window of 12600, a pixel too wide, which ClassicFrame allows for when it draws
// the border.
void BuildCommandFrame(QWidget* window, MainWindowControls& c)
{
    c.Frame1 = NewFrame(window, QStringLiteral("Frame1"),
                        QCoreApplication::translate("MainWindow", "命令状态"), Place(0, 6360, 12615, 1095));
    c.Label7[0] = NewLabel(c.Frame1, ElementName("Label7", 0),
                           QCoreApplication::translate("MainWindow", "发送命令"), Place(120, 240, 855, 255));
    c.txtCommand =
        NewTextBox(c.Frame1, QStringLiteral("txtCommand"), QString(), Place(1080, 240, 11055, 315));
    PaintOwnBackground(c.txtCommand);
    c.Label7[1] = NewLabel(c.Frame1, ElementName("Label7", 1),
                           QCoreApplication::translate("MainWindow", "接收命令"), Place(120, 600, 855, 255));
    c.txtState = new QPlainTextEdit(c.Frame1);
    c.txtState->setObjectName(QStringLiteral("txtState"));
    KeepShapedText(c.txtState);
    // A permanent scroll bar keeps the text width the same, so a longer frame does not wrap
    // differently once a bar appears.
    c.txtState->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.txtState->setGeometry(Place(1080, 600, 11055, 375));
}

} // namespace

MainWindowControls BuildMainWindowControls(QWidget* window)
{
    // Must precede the first use of a ":/ui" path, such as the window icon below.
    InitUiResources();
    MainWindowControls c;

    window->setWindowTitle(ApplicationTitle());
    window->setWindowIcon(QIcon(QStringLiteral(":/ui/images/icon.png")));
    // Fixed border: the layout is drawn for one size, so neither resizing nor maximising.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(Px(12600), Px(7530));
    window->setFont(QFont(QStringLiteral("宋体"), 9));

    c.SSTab1 = new QTabWidget(window);
    c.SSTab1->setObjectName(QStringLiteral("SSTab1"));
    c.SSTab1->setGeometry(Place(0, 120, 12585, 6135));
    c.pageAcquisition = NewPage(c.SSTab1, QStringLiteral("pageAcquisition"),
                                QCoreApplication::translate("MainWindow", "实时采集"));
    c.pageParameters = NewPage(c.SSTab1, QStringLiteral("pageParameters"),
                               QCoreApplication::translate("MainWindow", "参数设置"));
    c.pageInformation = NewPage(c.SSTab1, QStringLiteral("pageInformation"),
                                QCoreApplication::translate("MainWindow", "仪器设置"));
    // The page builders get the window as timer owner, so the timers do not hang on a page.
    BuildAcquisitionPage(c.pageAcquisition, window, c);
    BuildParameterPage(c.pageParameters, window, c);
    BuildInformationPage(c.pageInformation, window, c);
    c.SSTab1->setCurrentIndex(0);

    BuildCommandFrame(window, c);
    // Comes after the pages and the command frame, because it reads label texts and dereferences
    // controls from all of them.
    MakeAccessible(c);
    // Must follow MakeAccessible: it copies the front image's accessible name, which would still
    // be empty before.
    BringToFront(c, Lamp::NotConnected);
    return c;
}

// Raises one image above its siblings; the others stay visible but covered.
void BringToFront(MainWindowControls& controls, Lamp lamp)
{
    QLabel* front = controls.imgNotConnected;
    switch (lamp) {
    case Lamp::NotConnected:
        break;
    case Lamp::Yellow:
        front = controls.ImgYellow;
        break;
    case Lamp::Connected:
        front = controls.imgConnected;
        break;
    }
    front->raise();
    // Not by colour alone: the lamp says its state in words too.
    controls.Picture2->setAccessibleDescription(front->accessibleName());
}

Lamp FrontLamp(const MainWindowControls& controls)
{
    // raise() moves a widget to the end of its parent's children: the last lamp is in front.
    const QObjectList& stack = controls.Picture2->children();
    // Walks from the front backwards and skips children that are no lamp image. If ImgYellow was
    // raised last, it is met first and the result is Yellow.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (*it == controls.imgConnected)
            return Lamp::Connected;
        if (*it == controls.ImgYellow)
            return Lamp::Yellow;
        if (*it == controls.imgNotConnected)
            return Lamp::NotConnected;
    }
    // Reached only if none of the three images is a child of Picture2.
    return Lamp::NotConnected;
}
