/*
 * Opens the console's windows on a test rig and measures whether their texts fit the widgets that
 * show them. Start brings up the main window with an instrument, a station list and a history;
 * OpenAll then goes through the catalogue, clicks the button that opens each window and remembers
 * what appeared. CutTexts takes one such window and sends each visible widget to the check for its
 * class, then to a check of its place in its parent. Each check returns nothing when the text fits
 * and otherwise a line with the room needed and the room there is.
 */
#include "HistoryTestKey.h"
#include "ConsoleWindows.h"

#include "TestFiles.h"

#include "ui/status/ElidedLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

#include <algorithm>

namespace {

// What a caption shows: "&&" is one ampersand, a lone "&" marks the access key.
QString Shown(QString text)
{
    // Each match takes the ampersand and the character after it together, so "&Open" gives "Open"
    // and "A&&B" gives "A&B" without the second ampersand being matched again.
    static const QRegularExpression mnemonic(QStringLiteral("&(.)"));
    return text.replace(mnemonic, QStringLiteral("\\1"));
}

// Object name and class, so that a reported line leads to the widget even where its caption is not
// unique.
QString Where(const QWidget* w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

std::optional<QString> LabelCut(const QLabel* label)
{
    // Rich text is left out because the font metrics would measure its tags as if they were shown.
    if (label->text().isEmpty() || qobject_cast<const ElidedLabel*>(label) ||
        label->textFormat() == Qt::RichText)
        return std::nullopt;
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // A negative indent tells Qt to work one out itself; it is counted as none here.
    const int indent = label->indent() > 0 ? label->indent() : 0;
    // The indent applies at the edge the text is aligned to, so it comes off the right for
    // right-aligned text and off the left otherwise.
    const QRect text = room.adjusted(label->alignment() & Qt::AlignRight ? 0 : indent, 0,
                                     label->alignment() & Qt::AlignRight ? -indent : 0, 0);
    // The window's boxes are often a little lower than a line of their font:
    // what counts is whether the text needs more width, or more lines than the
    // box holds (one at least).
    const QFontMetrics metrics = label->fontMetrics();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = metrics.boundingRect(text, flags, Shown(label->text()));
    // Rounded to the nearest whole line: with a line spacing of 16, a height of 18 gives (18 + 8)
    // / 16 = 1 line and a height of 30 gives 2.
    const int lines = (needed.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing();
    // Only whole lines count, but at least one: a box 12 high with a spacing of 16 would come to 0
    // and is taken as 1.
    const int rows = std::max(1, text.height() / metrics.lineSpacing());
    if (needed.width() <= text.width() && lines <= rows)
        return std::nullopt;
    return QStringLiteral("%1 needs %2 px in %3 lines, has %4 px in %5")
        .arg(label->text())
        .arg(needed.width())
        .arg(lines)
        .arg(text.width())
        .arg(rows);
}

std::optional<QString> ButtonCut(const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return std::nullopt;
    // The style works out the room from an option filled as the button would be drawn, so padding
    // and the check or radio mark are already taken off.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The rectangle asked for depends on the class of the button. Buttons that are neither push
    // buttons, check boxes nor radio buttons are not judged.
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(button))
        return std::nullopt;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    // An icon shares the room with the text: one 16 wide takes 20 of it.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    const int needed = button->fontMetrics().horizontalAdvance(Shown(button->text())) + icon;
    if (needed <= room.width())
        return std::nullopt;
    return QStringLiteral("%1 needs %2, has %3").arg(button->text()).arg(needed).arg(room.width());
}

std::optional<QString> FrameCut(const QGroupBox* frame)
{
    if (frame->title().isEmpty())
        return std::nullopt;
    const int needed = frame->fontMetrics().horizontalAdvance(Shown(frame->title()));
    // The caption sits inside the frame's line, which keeps a little of the width.
    const int room =
        frame->width() - 2 * frame->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, frame);
    // With a frame width of 1, a box 200 wide leaves 198 for its caption.
    if (needed <= room)
        return std::nullopt;
    return QStringLiteral("%1 needs %2, has %3").arg(frame->title()).arg(needed).arg(room);
}

// Reports the first tab that is too narrow and stops there, so another one may show up once that
// is widened.
std::optional<QString> TabsCut(const QTabBar* tabs)
{
    for (int i = 0; i < tabs->count(); ++i) {
        const int needed = tabs->fontMetrics().horizontalAdvance(Shown(tabs->tabText(i)));
        if (needed > tabs->tabRect(i).width())
            return QStringLiteral("%1 needs %2, has %3")
                .arg(tabs->tabText(i))
                .arg(needed)
                .arg(tabs->tabRect(i).width());
    }
    return std::nullopt;
}

// Measures the entry now selected and no other, so a longer entry further down the list goes
// unnoticed until it is chosen. The text is measured as it stands, with no access key taken out.
std::optional<QString> ListCut(const QComboBox* list)
{
    if (list->currentText().isEmpty())
        return std::nullopt;
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.currentText = list->currentText();
    const QRect room =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    const int needed = list->fontMetrics().horizontalAdvance(list->currentText());
    if (needed <= room.width())
        return std::nullopt;
    return QStringLiteral("%1 needs %2, has %3").arg(list->currentText()).arg(needed).arg(room.width());
}

// A table's header and cells: each text fits its column, or wraps within the
// room its row gives it. Columns scrolled out of sight are measured as well:
// what counts is that scrolling shows a text whole.
std::optional<QString> TableCut(const QTableView* table)
{
    const QAbstractItemModel* model = table->model();
    if (!model)
        return std::nullopt;
    const QHeaderView* header = table->horizontalHeader();
    const int headerMargin = table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Qt's item delegates keep the focus margin plus one pixel free on each side of the text. With
    // a margin of 2, a column 100 wide leaves 100 - 2 * 3 = 94.
    const int cellMargin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        const int width = table->columnWidth(column);
        if (!header->isHidden()) {
            const QString caption = model->headerData(column, Qt::Horizontal).toString();
            const int needed = header->fontMetrics().horizontalAdvance(caption) + 2 * headerMargin;
            // The first text that does not fit ends the check, so a table gives one line at most.
            if (needed > width)
                return QStringLiteral("header %1 needs %2, has %3").arg(caption).arg(needed).arg(width);
        }
        for (int row = 0; row < model->rowCount(); ++row) {
            if (table->isRowHidden(row))
                continue;
            const QString text = model->index(row, column).data().toString();
            if (text.isEmpty())
                continue;
            const QFontMetrics metrics = table->fontMetrics();
            const int room = width - 2 * cellMargin;
            if (metrics.horizontalAdvance(text) <= room)
                continue;
            // The height of 100000 is there so that only the width limits the wrapping; the true
            // height is compared with the row's below.
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
            // Wrapping helps only if the table wraps at all, no single word is wider than the
            // room, and all the lines fit the height of the row.
            if (table->wordWrap() && wrapped.width() <= room && wrapped.height() <= table->rowHeight(row))
                continue;
            return QStringLiteral("cell %1,%2 %3 needs %4, has %5 x %6")
                .arg(row)
                .arg(column)
                .arg(text)
                .arg(metrics.horizontalAdvance(text))
                .arg(room)
                .arg(table->rowHeight(row));
        }
    }
    return std::nullopt;
}

// A control a layout pushed past the edge of what holds it (a row of
// fixed-size buttons wider than its bar) is cut however well its caption fits
// it. Controls placed by hand, as the main window's, are where they are put.
std::optional<QString> OutsideParent(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || !parent->layout() || w->isWindow() ||
        !(qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
          qobject_cast<const QGroupBox*>(w) || qobject_cast<const QComboBox*>(w)))
        return std::nullopt;
    // Both rectangles are in the parent's coordinates and can be compared directly. In a parent
    // 300 wide, a button at 250 that is 60 wide ends at 310 and is reported.
    const QRect room = parent->rect();
    const QRect at = w->geometry();
    if (room.contains(at))
        return std::nullopt;
    return QStringLiteral("lies at %1,%2 %3x%4, outside %5 (%6x%7)")
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height())
        .arg(parent->objectName())
        .arg(room.width())
        .arg(room.height());
}

} // namespace

const QList<ConsoleWindows::Entry>& ConsoleWindows::Catalogue()
{
    // The order matters: alarm settings are opened from a button in the alarms window, which is
    // looked up among those already opened, so alarms must come first. The names are the keys for
    // that lookup.
    static const QList<Entry> catalogue = {
        {QStringLiteral("main window"), [](ConsoleWindows& w) { return w.Main(); }},
        {QStringLiteral("login"), [](ConsoleWindows& w) { return w.Login(); }},
        {QStringLiteral("port map"), [](ConsoleWindows& w) { return w.OpenedBy("cmdPortMap"); }},
        {QStringLiteral("traffic log"), [](ConsoleWindows& w) { return w.OpenedBy("cmdTrafficLog"); }},
        {QStringLiteral("trend"), [](ConsoleWindows& w) { return w.OpenedBy("cmdTrend"); }},
        {QStringLiteral("history"), [](ConsoleWindows& w) { return w.OpenedBy("cmdHistory"); }},
        {QStringLiteral("publishing"), [](ConsoleWindows& w) { return w.OpenedBy("cmdPublish"); }},
        {QStringLiteral("scan"), [](ConsoleWindows& w) { return w.OpenedBy("cmdScan"); }},
        {QStringLiteral("stations"), [](ConsoleWindows& w) { return w.OpenedBy("cmdStations"); }},
        {QStringLiteral("line timing"), [](ConsoleWindows& w) { return w.OpenedBy("cmdLineTiming"); }},
        {QStringLiteral("alarms"), [](ConsoleWindows& w) { return w.OpenedBy("cmdAlarms"); }},
        {QStringLiteral("alarm settings"),
         [](ConsoleWindows& w) { return w.OpenedBy("cmdAlarmSettings", w.Opened(QStringLiteral("alarms"))); }},
    };
    return catalogue;
}

bool ConsoleWindows::Start()
{
    // Two stations, so that 多站监视 has rows: the instrument at 2, and 9 that never answers.
    if (!rig.StartInstrument() ||
        !WriteFile(rig.app.filePath("stations.set"), "2,\"Bench A\"\r\n9,\"Bench B\"\r\n") || !rig.Load())
        return false;
    // The writer needs the rig's folder and is handed to the window by reference, so it is kept in
    // a member and not in a local.
    history_ = std::make_unique<HistoryWriter>(rig.app.filePath(QStringLiteral("history.db")), TestHistoryKey());
    rig.window->AttachHistory(*history_, QStringLiteral("op"));
    return QTest::qWaitForWindowExposed(rig.window.get());
}

// Carries on after a failure and returns the names of the windows that did not appear; an empty
// list means all are open. Each window is noted as soon as it is up, so that later entries can
// find it through Opened.
QStringList ConsoleWindows::OpenAll()
{
    QStringList failed;
    for (const Entry& entry : Catalogue()) {
        QWidget* window = entry.open(*this);
        if (window && QTest::qWaitForWindowExposed(window))
            opened_.append({entry.name, window});
        else
            failed << entry.name;
    }
    return failed;
}

QWidget* ConsoleWindows::Main()
{
    return rig.window.get();
}

QWidget* ConsoleWindows::Login()
{
    // A second call replaces the dialog, and the pointer returned before goes with it. The
    // callback never gives a reason to stop the start-up.
    login_ = std::make_unique<frmLogin>(rig.module.Accounts, rig.module.CurrentUser, rig.boxes, store_,
                                        rig.app.path(), QStringLiteral("op"),
                                        []() -> std::optional<QString> { return std::nullopt; });
    login_->show();
    return login_.get();
}

// Gives null for a window that was not opened, or not yet.
QWidget* ConsoleWindows::Opened(const QString& name) const
{
    for (const auto& [opened, window] : opened_)
        if (opened == name)
            return window;
    return nullptr;
}

// Clicks the button of that name and returns the window that comes up, or null if there is no such
// button or nothing appears within ten seconds.
QWidget* ConsoleWindows::OpenedBy(const char* name, QWidget* in)
{
    // The status bar's buttons are looked for in the bar: a window the main
    // window owns may have a button of the same name.
    if (!in)
        in = rig.window->findChild<QWidget*>(QStringLiteral("StatusBar"));
    auto* button = in ? in->findChild<QAbstractButton*>(QLatin1StringView(name)) : nullptr;
    if (!button)
        return nullptr;
    // Taken before the click, because the click runs its slots at once. Only windows created after
    // this count: one that existed but was hidden is in the list and would not be recognised.
    const QWidgetList before = QApplication::topLevelWidgets();
    button->click();
    QWidget* opened = nullptr;
    // A window opens from the click or from the event loop just after it.
    const bool appeared = QTest::qWaitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!before.contains(w) && w->isVisible())
                    opened = w;
            return opened != nullptr;
        },
        10000);
    return appeared ? opened : nullptr;
}

QStringList CutTexts(QWidget* window)
{
    QStringList cut;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren leaves out the window itself, which is added so that it is checked as well.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // A window the window owns is a window of its own, checked on its own.
        if ((!w->isVisibleTo(window) || w->window() != window) && w != window)
            continue;
        // One line at most for each widget: its place in the parent is looked at only when its
        // text fits.
        std::optional<QString> problem;
        if (auto* label = qobject_cast<QLabel*>(w))
            problem = LabelCut(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            problem = ButtonCut(button);
        else if (auto* frame = qobject_cast<QGroupBox*>(w))
            problem = FrameCut(frame);
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            problem = TabsCut(tabs);
        else if (auto* list = qobject_cast<QComboBox*>(w))
            problem = ListCut(list);
        else if (auto* table = qobject_cast<QTableView*>(w))
            problem = TableCut(table);
        // The window itself has no place in a parent to check.
        if (!problem && w != window)
            problem = OutsideParent(w);
        if (problem)
            cut << Where(w) + QStringLiteral(": ") + *problem;
    }
    return cut;
}
