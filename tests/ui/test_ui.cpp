/*
 * Builds the main window afresh for each test run and compares it with fixed expectations: control
 * kinds, parents, captions, pixel places, fonts, colours, timers and lamps. The expectations sit
 * in data functions whose row tags often double as object names, so a test function finds its
 * control by tag and reads it back through the helper functions. Most checks read widget
 * properties; those on lamps, legend and whole window also grab the painted image and look at
 * pixels. Font substitutes are registered once, before the first window is built. The window and
 * the struct of pointers into it are shared by the tests and renewed between them, so one test's
 * changes do not reach the next.
 */
#include "ui/Fonts.h"
#include "ui/LegendLabel.h"
#include "ui/MainWindowControls.h"
#include "ui/QtMessageBoxes.h"
#include "ui/TextBoxes.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstddef>
#include <memory>

// The data tables use both enums as column types, and QTest stores and fetches column values by
// metatype.
Q_DECLARE_METATYPE(Lamp)
Q_DECLARE_METATYPE(MessageIcon)

namespace {

// Not checked: a size the layout leaves open, or a drop-down list's height.
constexpr int Open = -1;

// Gives COM1 to COM25 in ascending order. The order counts, because the result is compared with
// the combo box entry by entry.
QStringList PortEntries()
{
    QStringList entries;
    for (int n = 1; n <= 25; ++n)
        entries << QStringLiteral("COM%1").arg(n);
    return entries;
}

// The caption of a control as the operator sees it.
QString Caption(const QWidget* w)
{
    // The casts are tried in turn. QLabel and QPlainTextEdit derive from QFrame, so a plain QFrame
    // matches none of them and falls through to the empty result.
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* box = qobject_cast<const QLineEdit*>(w))
        return Text(box);
    if (auto* box = qobject_cast<const QPlainTextEdit*>(w))
        return Text(box);
    if (auto* button = qobject_cast<const QPushButton*>(w))
        return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(w))
        return frame->title();
    // For an editable combo box this is the text in its edit field, so a preset shows up even
    // while no entry is selected.
    if (auto* list = qobject_cast<const QComboBox*>(w))
        return list->currentText();
    // A null string equals an empty one in QCOMPARE, so tab control and picture frames match the
    // rows whose caption is {}.
    return {};
}

// Anything but a combo box yields an empty list, which lets control() compare entries for every
// row without a special case.
QStringList Entries(const QWidget* w)
{
    QStringList entries;
    if (auto* list = qobject_cast<const QComboBox*>(w))
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
    return entries;
}

// The page a control lies on, or nullptr for the controls outside the tab control.
const QWidget* PageOf(const QWidget* w, const MainWindowControls& c)
{
    // The walk starts at w itself, so a page counts as lying on itself. It passes through the
    // stacked widget that QTabWidget puts between itself and its pages.
    for (const QWidget* p = w; p != nullptr; p = p->parentWidget())
        if (p == c.pageAcquisition || p == c.pageParameters || p == c.pageInformation)
            return p;
    // Reached for SSTab1, Frame1 and what Frame1 holds: their parents lead up to the window
    // without meeting a page.
    return nullptr;
}

// A pixel is ink when its weighted grey value lies in the darker half of 0 to 255; faint
// antialiased edges therefore do not count. The point must lie inside the image.
bool InkAt(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Adds to faults each named child of container that leaves it, and each pair
// of its named children other than captions that cover each other. outside is
// the one control placed outside its container on purpose.
void CheckChildPlaces(const QWidget* container, const QWidget* outside, QStringList& faults)
{
    // Leaves out nameless helper widgets and Qt's internal ones, such as the viewport of a text
    // box, whose names begin with "qt_".
    const auto ours = [](const QWidget* w) {
        return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
    };
    // A tab control's direct children are Qt's own parts. Its pages are checked when they are
    // passed in as containers themselves.
    if (!ours(container) || qobject_cast<const QTabWidget*>(container))
        return;
    QList<const QWidget*> named;
    // Direct children only: their geometry is given in the container's coordinates, so it can be
    // compared with the container's rect and with one another.
    for (const QWidget* w : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (ours(w) && w != outside)
            named << w;
    }
    // The inner loop starts at i + 1, so each pair is looked at once: four children give six
    // pairs, and no fault is listed twice with the names swapped.
    for (qsizetype i = 0; i < named.size(); ++i) {
        const QWidget* w = named[i];
        if (!container->rect().contains(w->geometry()))
            faults << w->objectName() + QStringLiteral(" leaves ") + container->objectName();
        for (qsizetype j = i + 1; j < named.size(); ++j) {
            const QWidget* other = named[j];
            // One label in the pair is enough to skip it. lblAlarm(13) runs from 168 to 249 while
            // lblAlarm(14) begins at 240, and the three lamps share one place; neither is a fault.
            if (qobject_cast<const QLabel*>(w) || qobject_cast<const QLabel*>(other))
                continue;
            // Rectangles that only touch do not intersect; at least one pixel must be shared.
            if (w->geometry().intersects(other->geometry()))
                faults << w->objectName() + QStringLiteral(" covers ") + other->objectName();
        }
    }
}

} // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each function and each
// data row. A slot ending in _data fills the table for the function of the same name.
class TestUi : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // Plain pointers to widgets and timers that window owns. They are valid only between init()
    // and cleanup().
    MainWindowControls c;

    // Searches the whole tree below the window and returns nullptr both when nothing matches and
    // when a name occurs twice, so a result also proves that the name is unique for that type.
    template <class T> T* Named(const QString& name)
    {
        const QList<T*> found = window->findChildren<T*>(name);
        return found.size() == 1 ? found.first() : nullptr;
    }

private slots:
    // Runs once before the first init(), so the substitutes are in place when the first window
    // sets its fonts.
    void initTestCase() { RegisterFontSubstitutes(); }

    void init()
    {
        window = std::make_unique<QWidget>();
        // control() compares parents against this name, and CheckChildPlaces skips a container
        // that has none.
        window->setObjectName(QStringLiteral("frmMain"));
        c = BuildMainWindowControls(window.get());
        window->show();
        // Pixel grabs and key clicks need a window that is really on screen. If this fails, QtTest
        // does not run the test function that follows.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Deletes the window together with its children; the pointers in c dangle until init() fills
    // them again.
    void cleanup() { window.reset(); }

    // Every control of the window: kind, container, caption or preset, list, place in pixels.
    // Page controls are placed 20 px (300 twips, the tab strip) higher than their twips say.
    void control_data()
    {
        // The row tag is the control's object name, which control() uses to find it. The place is
        // relative to the direct parent, not to the window.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QRect>("place");
        // newRow copies the tag, so the temporary QByteArray made for names such as "txtUnit(2)"
        // may end with the call. Leaving out entries means an empty list is expected.
        auto row = [](const QByteArray& name, const char* kind, const char* container, const QString& caption,
                      QRect place, const QStringList& entries = {}) {
            // clang-format off
            QTest::newRow(name.constData()) << QString::fromLatin1(kind) << QString::fromLatin1(container) << caption << entries << place;
            // clang-format on
        };
        auto u = [](const char* text) { return QString::fromUtf8(text); };

        row("SSTab1", "QTabWidget", "frmMain", {}, QRect(0, 8, 839, 409));
        row("Frame1", "QGroupBox", "frmMain", u("命令状态"), QRect(0, 424, 841, 73));
        row("Label7(0)", "QLabel", "Frame1", u("发送命令"), QRect(8, 16, 57, 17));
        row("txtCommand", "QLineEdit", "Frame1", {}, QRect(72, 16, 737, 21));
        row("Label7(1)", "QLabel", "Frame1", u("接收命令"), QRect(8, 40, 57, 17));
        row("txtState", "QPlainTextEdit", "Frame1", {}, QRect(72, 40, 737, 25));

        row("Frame10", "QGroupBox", "pageAcquisition", u("MODBUS-RTU设置"), QRect(8, 12, 377, 57));
        row("Label8(0)", "QLabel", "Frame10", u("设备地址"), QRect(8, 24, Open, Open));
        row("txtStationID", "QLineEdit", "Frame10", u("2"), QRect(72, 24, 33, 18));
        row("Label8(1)", "QLabel", "Frame10", u("起始地址"), QRect(112, 24, Open, Open));
        row("txtStartID", "QLineEdit", "Frame10", u("1"), QRect(168, 24, 33, 18));
        row("Label8(3)", "QLabel", "Frame10", u("功能号"), QRect(208, 24, Open, Open));
        row("txtFunID", "QLineEdit", "Frame10", u("3"), QRect(248, 24, 33, 18));
        row("Label8(2)", "QLabel", "Frame10", u("数据长度"), QRect(280, 24, Open, Open));
        row("txtDataLength", "QLineEdit", "Frame10", u("16"), QRect(336, 24, 33, 18));

        row("Frame5", "QGroupBox", "pageAcquisition", u("串口设置"), QRect(392, 12, 329, 57));
        row("Label3", "QLabel", "Frame5", u("串口号"), QRect(8, 32, 73, 17));
        row("Combo1", "QComboBox", "Frame5", u("COM4"), QRect(48, 32, 73, Open), PortEntries());
        row("Label5(2)", "QLabel", "Frame5", u("波特率"), QRect(128, 32, 49, 17));
        row("Combo2", "QComboBox", "Frame5", u("9600"), QRect(176, 32, 73, Open),
            {u("9600"), u("19200"), u("38400")});
        row("cmdCom", "QPushButton", "Frame5", u("保存"), QRect(256, 16, 65, 33));

        row("Frame6", "QGroupBox", "pageAcquisition", u("采集状态"), QRect(728, 12, 105, 57));
        row("Picture2", "QFrame", "Frame6", {}, QRect(8, 16, 60, 17));
        // The three lamps share one rectangle, and control() demands that each is visible to its
        // page. Stacking order, not hiding, therefore decides which one is seen when the window
        // opens.
        row("imgNotConnected", "QLabel", "Picture2", {}, QRect(24, 0, 16, 16));
        row("ImgYellow", "QLabel", "Picture2", {}, QRect(24, 0, 16, 16));
        row("imgConnected", "QLabel", "Picture2", {}, QRect(24, 0, 16, 16));
        row("lblCounter", "QLabel", "Frame6", u("0"), QRect(8, 32, 57, 17));

        // The tiles repeat every 208 px: 200 px wide with gaps of 8, so the left edges are 8, 216,
        // 424 and 632. What lies inside them is not placed alike, so each tile has its own rows.
        row("Picture3(0)", "QFrame", "pageAcquisition", {}, QRect(8, 96, 200, 137));
        row("Label14(0)", "QLabel", "Picture3(0)", u("通道1"), QRect(32, 24, 65, 25));
        row("txtValue1(0)", "QLineEdit", "Picture3(0)", u("0"), QRect(32, 72, 81, 26));
        row("lblUnit(0)", "QLabel", "Picture3(0)", u("%"), QRect(120, 72, 41, 25));
        row("Picture3(1)", "QFrame", "pageAcquisition", {}, QRect(216, 96, 200, 137));
        row("Label14(1)", "QLabel", "Picture3(1)", u("通道2"), QRect(40, 24, 65, 25));
        row("txtValue1(1)", "QLineEdit", "Picture3(1)", u("0"), QRect(40, 72, 81, 26));
        // Unit labels are not numbered by channel: tiles 0 to 3 hold elements 0, 2, 4 and 7.
        // UnitLabelOfChannel does the translation.
        row("lblUnit(2)", "QLabel", "Picture3(1)", u("%"), QRect(136, 72, 41, 25));
        row("Picture3(2)", "QFrame", "pageAcquisition", {}, QRect(424, 96, 200, 137));
        row("Label14(2)", "QLabel", "Picture3(2)", u("通道3"), QRect(40, 24, 65, 25));
        row("txtValue1(2)", "QLineEdit", "Picture3(2)", u("0"), QRect(40, 72, 81, 26));
        row("lblUnit(4)", "QLabel", "Picture3(2)", u("%"), QRect(136, 72, 41, 25));
        row("Picture3(3)", "QFrame", "pageAcquisition", {}, QRect(632, 96, 200, 137));
        row("Label14(3)", "QLabel", "Picture3(3)", u("通道4"), QRect(40, 24, 65, 25));
        row("txtValue1(3)", "QLineEdit", "Picture3(3)", u("0"), QRect(32, 72, 81, 26));
        row("lblUnit(7)", "QLabel", "Picture3(3)", u("%"), QRect(136, 72, 41, 25));

        row("Frame11", "QGroupBox", "pageAcquisition", u("数据实时采集操作"), QRect(8, 276, 825, 97));
        row("Label8(4)", "QLabel", "Frame11", u("定时(ms)"), QRect(48, 40, 65, 17));
        row("txtTimerSet(0)", "QLineEdit", "Frame11", u("1000"), QRect(120, 40, 41, 18));
        row("comDoOnce", "QPushButton", "Frame11", u("单次"), QRect(216, 24, 153, 49));
        row("cmdOneM", "QPushButton", "Frame11", u("循环"), QRect(392, 24, 153, 49));
        row("cmdStopOnce", "QPushButton", "Frame11", u("停止"), QRect(608, 24, 153, 49));
        // With its top at 680 the button lies far below the 409 px tab control. The visibility
        // check in control() still passes, because isVisibleTo looks at hidden flags and not at
        // clipping.
        row("cmdReadAllpage", "QPushButton", "pageAcquisition", u("一键读取所有记录"),
            QRect(280, 680, 145, 41));

        row("frame3", "QGroupBox", "pageParameters", u("参数读取与写入"), QRect(8, 4, 817, 369));
        row("lblAlarm(3)", "QLabel", "frame3", u("设备地址"), QRect(56, 48, Open, Open));
        row("txtAlarmValue(2)", "QLineEdit", "frame3", u("1"), QRect(112, 48, 57, 18));
        row("lblAlarm(2)", "QLabel", "frame3", u("当前操作通道"), QRect(200, 48, Open, Open));
        row("txtAlarmValue(3)", "QLineEdit", "frame3", u("1"), QRect(280, 48, 33, 18));
        // The runs of spaces are part of the expected text. The label's width, not the string,
        // splits it into lines, as the legend tests show.
        row("Label10", "QLabel", "frame3",
            u("0-温度      1-湿度        2-lux         3-ppm         4-V           5-mA"),
            QRect(712, 24, 81, 73));
        // This array and the three after it that have seven elements, with captionNames among
        // them, are read with the same col, so their order must stay in step.
        const char* captions[] = {"电压校正系数", "电压校准值", "电压最小值", "电压最大值",
                                  "显示最小值",   "显示最大值", "显示单位"};
        const char* captionNames[] = {"lblAlarm(12)", "lblAlarm(13)", "lblAlarm(14)", "lblAlarm(15)",
                                      "lblAlarm(16)", "lblAlarm(17)", "lblAlarm(5)"};
        // Equal to the left edges of the boxes except in the first column, where the caption
        // starts at 80 and the box at 88.
        const int captionLefts[] = {80, 168, 240, 320, 400, 480, 568};
        const char* columns[] = {"txtVoltageA", "txtVoltageB", "txtVoltageH", "txtVoltageL",
                                 "txtDisplayH", "txtDisplayL", "txtUnit"};
        const int lefts[] = {88, 168, 240, 320, 400, 480, 568};
        const int rowTops[] = {120, 152, 184, 216};
        // The serial numbers start level with the first row of boxes, then sit 8 px higher: 144
        // against 152, 176 against 184, 208 against 216.
        const int serialTops[] = {120, 144, 176, 208};
        // The last caption, the unit, is as narrow as its boxes (57 px); the other six are 81 px
        // wide.
        for (int col = 0; col < 7; ++col)
            row(captionNames[col], "QLabel", "frame3", u(captions[col]),
                QRect(captionLefts[col], 88, col == 6 ? 57 : 81, 17));
        // Builds an array element's object name: "cmdRead" and 2 give "cmdRead(2)".
        auto element = [](const char* name, int k) {
            return QByteArray(name) + '(' + QByteArray::number(k) + ')';
        };
        // Each channel adds ten rows: its serial number, seven boxes and two buttons. Names count
        // from 0, while the number shown is k + 1.
        for (int k = 0; k < 4; ++k) {
            row(element("lblSN", k), "QLabel", "frame3", QString::number(k + 1),
                QRect(48, serialTops[k], Open, Open));
            for (int col = 0; col < 7; ++col)
                row(element(columns[col], k), "QLineEdit", "frame3", u("0"),
                    QRect(lefts[col], rowTops[k], 57, 18));
            row(element("cmdRead", k), "QPushButton", "frame3", u("读参数"), QRect(664, rowTops[k], 65, 17));
            row(element("CmdWrite", k), "QPushButton", "frame3", u("写参数"), QRect(736, rowTops[k], 65, 17));
        }
        row("cmdReadAll", "QPushButton", "frame3", u("读所有参数"), QRect(176, 304, 113, 41));
        row("cmdSetAsOne", "QPushButton", "frame3", u("所有通道设置成与通道1相同"), QRect(320, 304, 233, 41));
        row("cmdWriteAll", "QPushButton", "frame3", u("写入所有参数"), QRect(600, 304, 113, 41));

        row("Picture1", "QLabel", "pageInformation", {}, QRect(32, 64, 401, 241));
        row("Label4(0)", "QLabel", "pageInformation",
            u("VX2810-4 多功能电压采集仪配套软件：四通道电压的实时采集与参数设置。"),
            QRect(432, 84, 305, 41));
        row("Label6", "QLabel", "pageInformation", u("网址：http://www.halvorix.example.com"),
            QRect(456, 192, 281, 25));
        row("Label9(0)", "QLabel", "pageInformation", u("电话：（请咨询当地经销商）"),
            QRect(456, 240, 281, 17));
        row("Label9(2)", "QLabel", "pageInformation", u("Copyright © 2025-2026 Halvorix"),
            QRect(456, 280, 281, 17));
    }
    void control()
    {
        QFETCH(QString, kind);
        QFETCH(QString, container);
        QFETCH(QString, caption);
        QFETCH(QStringList, entries);
        QFETCH(QRect, place);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QWidget* w = Named<QWidget>(name);
        QVERIFY2(w != nullptr, "missing, or its name is not unique");
        // inherits also accepts subclasses, so a specialised label passes as QLabel. On failure
        // the real class name is printed.
        QVERIFY2(w->inherits(kind.toLatin1()), w->metaObject()->className());
        QCOMPARE(w->parentWidget()->objectName(), container);
        QCOMPARE(Caption(w), caption);
        QCOMPARE(Entries(w), entries);
        const QRect g = w->geometry();
        QCOMPARE(g.topLeft(), place.topLeft());
        // The position is compared in every row, but width and height only where the row states
        // them.
        if (place.width() != Open)
            QCOMPARE(g.width(), place.width());
        if (place.height() != Open)
            QCOMPARE(g.height(), place.height());
        // Controls on the two tabs behind the current one are not visible on screen, so visibility
        // is asked relative to their own page. Controls outside the tabs are asked relative to the
        // window.
        const QWidget* page = PageOf(w, c);
        QVERIFY(w->isVisibleTo(page != nullptr ? page : window.get()));
    }

    // Element k of an array is the control named "name(k)"; gaps stay empty.
    void arraysMatchNames()
    {
        // The indexes in present must hold a control and all others must be null: for lblUnit, 0,
        // 2, 4 and 7 are filled while 1, 3, 5 and 6 are empty. A failed QVERIFY leaves only the
        // lambda, so the arrays after it are still checked.
        auto check = [](const char* name, const auto& array, QList<int> present) {
            for (int k = 0; k < int(array.size()); ++k) {
                const QObject* element = array[static_cast<std::size_t>(k)];
                if (present.contains(k)) {
                    QVERIFY2(element != nullptr, name);
                    QCOMPARE(element->objectName(), QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(k));
                } else {
                    QVERIFY2(element == nullptr, name);
                }
            }
        };
        const QList<int> channels{0, 1, 2, 3};
        check("Label7", c.Label7, {0, 1});
        check("Label8", c.Label8, {0, 1, 2, 3, 4});
        check("Label5", c.Label5, {2});
        check("Picture3", c.Picture3, channels);
        check("Label14", c.Label14, channels);
        check("txtValue1", c.txtValue1, channels);
        check("lblUnit", c.lblUnit, {0, 2, 4, 7});
        check("txtTimerSet", c.txtTimerSet, {0});
        check("lblAlarm", c.lblAlarm, {2, 3, 5, 12, 13, 14, 15, 16, 17});
        check("txtAlarmValue", c.txtAlarmValue, {2, 3});
        check("lblSN", c.lblSN, channels);
        check("txtVoltageA", c.txtVoltageA, channels);
        check("txtVoltageB", c.txtVoltageB, channels);
        check("txtVoltageH", c.txtVoltageH, channels);
        check("txtVoltageL", c.txtVoltageL, channels);
        check("txtDisplayH", c.txtDisplayH, channels);
        check("txtDisplayL", c.txtDisplayL, channels);
        check("txtUnit", c.txtUnit, channels);
        check("cmdRead", c.cmdRead, channels);
        check("CmdWrite", c.CmdWrite, channels);
        check("Label4", c.Label4, {0});
        check("Label9", c.Label9, {0, 2});
        // Ties the channel mapping to the layout: lblUnit(7) sits in Picture3(3), so entry 3 of
        // the mapping has to be 7.
        for (std::size_t k = 0; k < c.Picture3.size(); ++k)
            QCOMPARE(c.lblUnit[static_cast<std::size_t>(UnitLabelOfChannel[k])]->parentWidget(),
                     c.Picture3[k]);
        // For single controls, the struct member must be the very object that carries the name,
        // not merely one of the same type.
        QCOMPARE(c.Combo1, Named<QComboBox>(QStringLiteral("Combo1")));
        QCOMPARE(c.txtState, Named<QPlainTextEdit>(QStringLiteral("txtState")));
        QCOMPARE(c.imgConnected, Named<QLabel>(QStringLiteral("imgConnected")));
    }

    // The trailing underscore keeps the slot apart from the member window.
    void window_()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("VX2810-4多功能电压采集仪-Halvorix"));
        QCOMPARE(window->size(), QSize(840, 502));
        // Equal minimum and maximum sizes keep the user from resizing the window; the fixed pixel
        // places rely on that.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
        const QIcon icon = window->windowIcon();
        QVERIFY(!icon.isNull());
        // QIcon does not enlarge images and returns a smaller pixmap if it has nothing bigger, so
        // an exact match shows that the icon holds at least 32 x 32 pixels.
        QCOMPARE(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
    }

    void tabs()
    {
        QCOMPARE(c.SSTab1->count(), 3);
        const QStringList captions{QStringLiteral("实时采集"), QStringLiteral("参数设置"),
                                   QStringLiteral("仪器设置")};
        // The order binds each tab to its page: index 0 must be the acquisition page, which is
        // also the one current at opening.
        const QList<QWidget*> pages{c.pageAcquisition, c.pageParameters, c.pageInformation};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(c.SSTab1->tabText(i), captions[i]);
            QCOMPARE(c.SSTab1->widget(i), pages[i]);
            QVERIFY(c.SSTab1->isTabEnabled(i));
            QVERIFY(c.SSTab1->tabIcon(i).isNull());
        }
        QCOMPARE(c.SSTab1->tabPosition(), QTabWidget::North);
        QCOMPARE(c.SSTab1->currentIndex(), 0);
    }

    void openingState()
    {
        QCOMPARE(c.SSTab1->currentWidget(), c.pageAcquisition);
        for (QLineEdit* reading : c.txtValue1)
            QCOMPARE(reading->text(), QStringLiteral("0"));
        for (int element : UnitLabelOfChannel)
            QCOMPARE(c.lblUnit[static_cast<std::size_t>(element)]->text(), QStringLiteral("%"));
        QCOMPARE(c.lblCounter->text(), QStringLiteral("0"));
        QCOMPARE(Text(c.txtCommand), QString());
        QCOMPARE(Text(c.txtState), QString());
        // COM4 is among the entries, at index 3, yet the preset is plain text without a selection.
        // Code that needs the chosen port must read currentText(), since the index says nothing
        // here; the same holds for 9600 in Combo2.
        QCOMPARE(c.Combo1->currentIndex(), -1);
        QCOMPARE(c.Combo1->currentText(), QStringLiteral("COM4"));
        QCOMPARE(c.Combo2->currentIndex(), -1);
        QCOMPARE(c.Combo2->currentText(), QStringLiteral("9600"));
        // typedTextIsNoEntry() depends on this: lineEdit() is null on a combo box that is not
        // editable.
        QVERIFY(c.Combo1->isEditable());
        QVERIFY(c.Combo2->isEditable());
        QCOMPARE(FrontLamp(c), Lamp::NotConnected);
    }

    // Typed text that is no entry stays no selection and never becomes an entry.
    void typedTextIsNoEntry_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        // Neither text is in its list: the ports end at COM25 and the speeds at 38400.
        QTest::newRow("port") << QStringLiteral("Combo1") << QStringLiteral("COM99");
        QTest::newRow("speed") << QStringLiteral("Combo2") << QStringLiteral("115200");
    }
    void typedTextIsNoEntry()
    {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QComboBox* combo = Named<QComboBox>(list);
        QVERIFY(combo != nullptr);
        const int entries = combo->count();
        // Without this the typed keys would mix with the preset, such as COM4.
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), typed);
        // Return is the key on which an editable combo box, under Qt's default insert policy, adds
        // the typed text as a new entry. The unchanged count shows that this does not happen.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->count(), entries);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->currentText(), typed);
    }

    void timers_data()
    {
        // The row tag is the timer's object name, by which timers() finds it.
        QTest::addColumn<int>("interval");
        // The batch and the cyclic poll keep their periods to the millisecond; a
        // coarse timer may fire 5 % early or late.
        QTest::addColumn<Qt::TimerType>("type");
        QTest::newRow("Timer1") << 600 << Qt::PreciseTimer;
        QTest::newRow("Timer2") << 3000 << Qt::PreciseTimer;
        // A zero interval fires whenever the event loop is idle, so this timer would run
        // constantly if it were started.
        QTest::newRow("Timer5") << 0 << Qt::PreciseTimer;
    }
    void timers()
    {
        QFETCH(int, interval);
        QFETCH(Qt::TimerType, type);
        // Only timers parented directly to the window count; those that Qt creates inside child
        // widgets are left out.
        const QList<QTimer*> found = window->findChildren<QTimer*>(
            QString::fromLatin1(QTest::currentDataTag()), Qt::FindDirectChildrenOnly);
        QCOMPARE(found.size(), 1);
        QTimer* timer = found.first();
        QCOMPARE(timer->interval(), interval);
        QCOMPARE(timer->timerType(), type);
        QVERIFY(!timer->isActive());
        // A started timer repeats until something stops it.
        QVERIFY(!timer->isSingleShot());
        // Whatever start-up left queued has run: still none is started.
        QCoreApplication::processEvents();
        QVERIFY(!timer->isActive());
        QCOMPARE(c.Timer1->objectName(), QStringLiteral("Timer1"));
        QCOMPARE(c.Timer2->objectName(), QStringLiteral("Timer2"));
        QCOMPARE(c.Timer5->objectName(), QStringLiteral("Timer5"));
    }

    // A page control shows in full within its page; only cmdReadAllpage lies outside it.
    void pageControlsFitTheirPages()
    {
        for (QWidget* page : {c.pageAcquisition, c.pageParameters, c.pageInformation}) {
            // Only the current page is visible, so each one is brought forward before its controls
            // are measured.
            c.SSTab1->setCurrentWidget(page);
            QVERIFY(page->isVisible());
            // The tab bar and the controls have different parents, so both are mapped to window
            // coordinates before they are compared.
            const QRect tabBar(c.SSTab1->tabBar()->mapTo(window.get(), QPoint()), c.SSTab1->tabBar()->size());
            for (QWidget* w : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                const QRect inWindow(w->mapTo(window.get(), QPoint()), w->size());
                if (w == c.cmdReadAllpage) {
                    // The exception is pinned as well: the button must lie wholly outside, and a
                    // partial overlap fails too.
                    QVERIFY(!page->rect().intersects(w->geometry()));
                    continue;
                }
                QVERIFY2(page->rect().contains(w->geometry()), qPrintable(w->objectName()));
                QVERIFY2(!tabBar.intersects(inWindow), qPrintable(w->objectName()));
            }
        }
    }

    // The places that matter beyond each control's own: every control lies in
    // full within its container, and no box, list, button or frame covers
    // another one of its container. Captions may reach over their neighbours'
    // places, as drawn; their ink is checked where it matters (the legend).
    void controlsNeitherLeaveNorCoverEachOther()
    {
        // Faults are gathered over all pages and reported together, so one run names every
        // offender instead of stopping at the first.
        QStringList faults;
        for (int page = 0; page < c.SSTab1->count(); ++page) {
            c.SSTab1->setCurrentIndex(page);
            for (QWidget* container : window->findChildren<QWidget*>()) {
                if (container->isVisible())
                    CheckChildPlaces(container, c.cmdReadAllpage, faults);
            }
        }
        // The window and the command frame are visible on every page, so a fault in them is found
        // three times.
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    }

    void commandFrameSeenOnEveryPage()
    {
        for (int i = 0; i < 3; ++i) {
            c.SSTab1->setCurrentIndex(i);
            QVERIFY(c.Frame1->isVisible());
            QVERIFY(c.txtCommand->isVisible());
            QVERIFY(c.txtState->isVisible());
            // The tab control ends at 8 + 409 = 417 and the frame begins at 424, which leaves 7 px
            // between them.
            QVERIFY(!c.SSTab1->geometry().intersects(c.Frame1->geometry()));
            // The box sits inside Frame1, so its place is mapped first: its bottom edge comes to
            // 424 + 40 + 25 = 489 of the window's 502.
            QVERIFY(window->rect().contains(
                QRect(c.txtState->mapTo(window.get(), QPoint()), c.txtState->size())));
        }
    }

    void tileLooks()
    {
        const QColor tile(192, 192, 255);
        for (std::size_t k = 0; k < c.Picture3.size(); ++k) {
            // Without automatic filling a plain child widget does not paint its palette
            // background, and the colour compared next would be set but not seen.
            QVERIFY(c.Picture3[k]->autoFillBackground());
            QCOMPARE(c.Picture3[k]->palette().color(c.Picture3[k]->backgroundRole()), tile);
            QLabel* caption = c.Label14[k];
            QCOMPARE(caption->palette().color(caption->foregroundRole()), QColor(255, 0, 0));
            QCOMPARE(caption->palette().color(caption->backgroundRole()), tile);
            // family() returns the name that was asked for. Which font is really used is the
            // matter of chineseFontsResolve().
            QCOMPARE(caption->font().family(), QStringLiteral("宋体"));
            QCOMPARE(caption->font().pointSizeF(), 15.0);
            QVERIFY(caption->font().bold());
            QLineEdit* reading = c.txtValue1[k];
            QCOMPARE(reading->font().family(), QStringLiteral("宋体"));
            QCOMPARE(reading->font().pointSizeF(), 14.25);
            QVERIFY(!reading->font().bold());
            // The mask drops the vertical flags, which share the same value.
            QCOMPARE(reading->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QLabel* unit = c.lblUnit[static_cast<std::size_t>(UnitLabelOfChannel[k])];
            QCOMPARE(unit->font().pointSizeF(), 14.25);
            QCOMPARE(unit->font().family(), QStringLiteral("宋体"));
            QCOMPARE(unit->palette().color(unit->backgroundRole()), tile);
        }
        for (QLineEdit* box : {c.txtStationID, c.txtStartID, c.txtFunID, c.txtDataLength})
            QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(c.lblCounter->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(c.txtState->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(c.txtCommand->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    }

    void tooltips()
    {
        for (QLabel* lamp : {c.imgNotConnected, c.ImgYellow, c.imgConnected})
            QCOMPARE(lamp->toolTip(), QStringLiteral("数据采集通讯状态指示"));
        for (std::size_t k = 0; k < c.txtVoltageA.size(); ++k) {
            QCOMPARE(c.txtVoltageA[k]->toolTip(), QStringLiteral("值范围：1-60000"));
            // The range hint belongs to the first column alone; the one beside it must have no
            // tooltip.
            QCOMPARE(c.txtVoltageB[k]->toolTip(), QString());
        }
    }

    // Exactly one lamp is seen: the one brought to the front last, whatever came before.
    void lamp_data()
    {
        QTest::addColumn<Lamp>("before");
        QTest::addColumn<Lamp>("lamp");
        QTest::addColumn<QColor>("hue"); // the channel that dominates the lamp's colour
        QTest::newRow("yellow after red") << Lamp::NotConnected << Lamp::Yellow << QColor(255, 255, 0);
        QTest::newRow("green after yellow") << Lamp::Yellow << Lamp::Connected << QColor(0, 255, 0);
        QTest::newRow("red after green") << Lamp::Connected << Lamp::NotConnected << QColor(255, 0, 0);
        // Bringing the front lamp forward again must change nothing.
        QTest::newRow("red again") << Lamp::NotConnected << Lamp::NotConnected << QColor(255, 0, 0);
    }
    void lamp()
    {
        QFETCH(Lamp, before);
        QFETCH(Lamp, lamp);
        QFETCH(QColor, hue);
        // Sets a known starting order, so the result does not rest on the state in which the
        // window opens.
        BringToFront(c, before);
        BringToFront(c, lamp);
        QCOMPARE(FrontLamp(c), lamp);
        // FrontLamp gives the program's answer; the grabbed picture shows what is really painted
        // on top.
        const QImage seen = c.Picture2->grab().toImage();
        // For the place (24, 0, 16, 16) center() rounds down to (31, 7), and the offset gives (32,
        // 8). All lamps share that rectangle, so one point serves for each.
        const QColor centre = seen.pixelColor(c.imgConnected->geometry().center() + QPoint(1, 1));
        // Lamp images are shaded, so channels are only sorted into strong and weak. Yellow needs
        // red and green strong; blue must stay low for all three.
        auto strong = [](int v) { return v > 120; };
        QCOMPARE(strong(centre.red()), hue.red() > 0);
        QCOMPARE(strong(centre.green()), hue.green() > 0);
        QVERIFY2(centre.blue() < 110, qPrintable(centre.name()));
    }

    // Each unit code starts a line of the narrow legend, and all six fit its
    // height; lines are an em apart, or a little more where ink would meet.
    void legendShowsOneCodeALine()
    {
        const QList<PlacedWord> words =
            SetInClassicLines(c.Label10->text(), c.Label10->font(), c.Label10->width(), c.Label10->height());
        const QStringList codes{QStringLiteral("0-温度"), QStringLiteral("1-湿度"), QStringLiteral("2-lux"),
                                QStringLiteral("3-ppm"),  QStringLiteral("4-V"),    QStringLiteral("5-mA")};
        QCOMPARE(words.size(), codes.size());
        const qreal em = QFontInfo(c.Label10->font()).pixelSize();
        // A line is one em high, with 0.88 above the baseline and 0.12 below. With an em of 12 the
        // first baseline is 10.56, the sixth at least 70.56, and its foot at 72 fits the 73 px
        // label.
        QCOMPARE(words.first().baseline.y(), 0.88 * em);
        for (int line = 0; line < codes.size(); ++line) {
            QCOMPARE(words[line].word, codes[line]);
            // Every word starts at the left edge, so no two codes share a line.
            QCOMPARE(words[line].baseline.x(), 0.0);
            if (line > 0)
                QVERIFY(words[line].baseline.y() - words[line - 1].baseline.y() >= em);
        }
        QVERIFY(words.last().baseline.y() + 0.12 * em <= c.Label10->height());

        // The legend lies on a page that is not current at opening, so that page is shown before
        // the label is painted.
        c.SSTab1->setCurrentWidget(c.pageParameters);
        const QImage legend = c.Label10->grab().toImage();
        bool inkInLastLine = false;
        // Scanning starts five ems down, at the earliest top of the sixth line: with an em of 12,
        // rows 60 to 72.
        for (int y = 5 * int(em); y < legend.height(); ++y)
            for (int x = 0; x < legend.width(); ++x)
                inkInLastLine = inkInLastLine || InkAt(legend, x, y);
        QVERIFY2(inkInLastLine, "the last code is not drawn");
        // Ink in the bottom row would mean that glyphs run on past the edge.
        for (int x = 0; x < legend.width(); ++x)
            QVERIFY2(!InkAt(legend, x, legend.height() - 1), "the last line is cut off");
    }

    // A descender never meets the line below: between "3-ppm" and "4-V" lies a
    // row without ink.
    void legendLinesDoNotTouch()
    {
        const QList<PlacedWord> words =
            SetInClassicLines(c.Label10->text(), c.Label10->font(), c.Label10->width(), c.Label10->height());
        // Guards the indexes 3 and 4 used below.
        QCOMPARE(words.size(), 6);
        c.SSTab1->setCurrentWidget(c.pageParameters);
        const QImage legend = c.Label10->grab().toImage();
        const auto blankRow = [&legend](int y) {
            for (int x = 0; x < legend.width(); ++x)
                if (InkAt(legend, x, y))
                    return false;
            return true;
        };
        bool clear = false;
        // Looks at the rows strictly between the two baselines. With an em of 12 and no extra
        // spacing these are 46.56 and 58.56, so rows 47 to 57 are searched and a single blank one
        // is enough.
        for (int y = int(words[3].baseline.y()) + 1; y < int(words[4].baseline.y()); ++y)
            clear = clear || blankRow(y);
        QVERIFY2(clear, "3-ppm touches 4-V");
    }

    void informationIsOurs()
    {
        // The picture is 3 px lower than the 241 px label that shows it.
        QCOMPARE(c.Picture1->pixmap().size(), QSize(401, 238));
        QVERIFY(c.Label6->text().contains(QLatin1String(".example.com")));
        static const QRegularExpression digits(QStringLiteral("\\d"));
        // The telephone line must hold no digit at all, hence no number.
        QVERIFY(!c.Label9[0]->text().contains(digits));
        // The hyphen in "2025-2026" is a word boundary, so each year matches on its own; a longer
        // run of digits would not.
        static const QRegularExpression years(QStringLiteral("\\b20\\d\\d\\b"));
        QVERIFY(c.Label9[2]->text().contains(years));
        for (QLabel* label : {c.Label4[0], c.Label6, c.Label9[0], c.Label9[2]})
            QVERIFY(!label->text().isEmpty());
    }

    void chineseFontsResolve_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("substitute");
        QTest::newRow("宋体") << QStringLiteral("宋体") << QStringLiteral("Noto Serif CJK SC");
        QTest::newRow("黑体") << QStringLiteral("黑体") << QStringLiteral("Noto Sans CJK SC");
    }
    void chineseFontsResolve()
    {
        QFETCH(QString, family);
        QFETCH(QString, substitute);
        // Family names are compared without regard to case.
        QVERIFY(QFont::substitutes(family).contains(substitute, Qt::CaseInsensitive));
        const QFont font(family, 9);
        // Holds only where the Noto font is installed and the Chinese family itself is not, since
        // Qt turns to a substitute when the requested family is missing.
        QCOMPARE(QFontInfo(font).family(), substitute);
        // The sample character is one of those in the channel captions; a font without it could
        // not draw them as intended.
        QVERIFY(QFontMetrics(font).inFontUcs4(U'通'));
    }

    void windowRendersInFull()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("frmMain.png"));
        QVERIFY(window->grab().save(path));
        // The image is read back from the file, so the checks that follow also cover saving as
        // PNG.
        const QImage shot(path);
        QCOMPARE(shot.size(), QSize(840, 502));
        QSet<QRgb> colours;
        // Every third pixel each way gives 280 x 168 samples, enough to tell a drawn window from a
        // blank one without visiting every pixel.
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(colours.size() > 20, qPrintable(QString::number(colours.size())));
        // The point (8, 8) is clear of the third tile's caption, which starts at (40, 24), so
        // plain tile colour is expected there.
        const QPoint tile = c.Picture3[2]->mapTo(window.get(), QPoint(8, 8));
        QCOMPARE(shot.pixelColor(tile), QColor(192, 192, 255));
        const QPoint caption = c.Label14[0]->mapTo(window.get(), QPoint());
        bool red = false;
        for (int y = 0; y < c.Label14[0]->height() && !red; ++y)
            for (int x = 0; x < c.Label14[0]->width() && !red; ++x) {
                const QColor p = shot.pixelColor(caption + QPoint(x, y));
                // The margins allow for antialiased strokes, whose pixels are seldom pure red. The
                // first match ends both loops.
                red = p.red() > 200 && p.green() < 80 && p.blue() < 80;
            }
        QVERIFY2(red, "the tile caption is not drawn in red");
    }

    void centredOnScreen()
    {
        CentreOnScreen(window.get());
        const QRect available = window->screen()->availableGeometry();
        const QPoint offset = window->frameGeometry().center() - available.center();
        // center() rounds to whole pixels, and a rectangle of even width has no middle pixel, so
        // one pixel of difference either way is accepted.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    void messageBox_data()
    {
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("expectedIcon");
        // clang-format off
        QTest::newRow("warning") << MessageIcon::Warning << QStringLiteral("Selected serial port has been used by other devices!") << QStringLiteral("System Information") << int(QMessageBox::Warning);
        QTest::newRow("no icon") << MessageIcon::None << QStringLiteral("Save successfully") << QStringLiteral("System Prompted") << int(QMessageBox::NoIcon);
        // Characters that mean something in rich text must reach the operator unchanged, hence the
        // check for Qt::PlainText in messageBox().
        QTest::newRow("markup shown as written") << MessageIcon::None << QStringLiteral("<b>值</b> & 1") << QStringLiteral("提示") << int(QMessageBox::NoIcon);
        // clang-format on
    }
    void messageBox()
    {
        QFETCH(MessageIcon, icon);
        QFETCH(QString, prompt);
        QFETCH(QString, title);
        QFETCH(int, expectedIcon);
        QtMessageBoxes boxes(window.get());
        QCOMPARE(boxes.Parent(), window.get());
        bool seen = false;
        // Queued before Show(), which does not return until the box is closed. The callback runs
        // in the event loop of the box and examines it while it is open.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            // Set once a box is found, so that seen tells whether the callback met one at all.
            seen = true;
            QCOMPARE(box->text(), prompt);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(box->windowTitle(), title);
            QCOMPARE(int(box->icon()), expectedIcon);
            QCOMPARE(box->parentWidget(), window.get());
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
            // Pressing the only button closes the box and lets Show() return.
            box->buttons().first()->click();
        });
        boxes.Show(prompt, title, icon);
        QVERIFY(seen);
        // No modal window may be left behind, or it would block input to the main window.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestUi)
#include "test_ui.moc"
