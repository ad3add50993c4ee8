/*
 * Shows the state of the alarms in a status bar button and a table window, and passes
 * acknowledgements and new rules back to AlarmWatch. Its Transitioned signal drives the refresh:
 * the button each time, the table only while its window exists. Both windows are created on demand
 * and delete themselves on closing, which sets their QPointers to null. The plain pointers table_
 * and sound_ belong to the alarm window and may be used only while window_ is not null.
 */
#include "ui/alarms/AlarmControls.h"

#include "codec/ReadingText.h"
#include "pipeline/AlarmWatch.h"
#include "texts/AccessTexts.h"
#include "texts/AlarmTexts.h"
#include "ui/alarms/AlarmCaptions.h"
#include "ui/alarms/AlarmSettingsWindow.h"
#include "ui/status/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// How long a status bar message is asked to stay, in milliseconds: 15 seconds.
constexpr int MessageMs = 15000;

// Without a default label the compiler can warn when a new state has no caption; a value outside
// the enum gives an empty text.
QString StateCaption(AlarmState state)
{
    switch (state) {
    case AlarmState::Normal:
        return AlarmTexts::StateNormal();
    case AlarmState::ActiveUnacknowledged:
        return AlarmTexts::StateActiveUnacknowledged();
    case AlarmState::ActiveAcknowledged:
        return AlarmTexts::StateActiveAcknowledged();
    case AlarmState::ClearedUnacknowledged:
        return AlarmTexts::StateClearedUnacknowledged();
    }
    return {};
}

// Columns comes last and so equals the number of columns, 6. The header labels and the cells in
// FillWindow are listed in this order and must change with it.
enum Column { ChannelColumn, KindColumn, LimitColumn, ValueColumn, SinceColumn, StateColumn, Columns };

} // namespace

AlarmControls::AlarmControls(AlarmWatch& alarms, QString appFolder, StatusBar* bar, MessageBoxes& boxes,
                             QWidget* window)
    : alarms_(alarms), appFolder_(std::move(appFolder)), bar_(bar), boxes_(boxes), owner_(window)
{
    // The 0 is only a first caption; ShowPane puts in the real count at the end of the
    // constructor.
    pane_ = bar_->AddButton(AlarmTexts::Pane(0));
    pane_->setObjectName(QStringLiteral("cmdAlarms"));
    connect(pane_, &QPushButton::clicked, this, &AlarmControls::ShowWindow);
    connect(&alarms_, &AlarmWatch::Transitioned, this,
            [this](const QList<AlarmTransition>& transitions) { Transitioned(transitions); });
    // held_ is null before the window is first opened and after it is closed. A change in that
    // time is not lost, because ShowWindow asks for the current state when it builds the label.
    connect(&alarms_, &AlarmWatch::StalenessHeldChanged, this, [this](bool held) {
        if (held_)
            held_->setVisible(held);
    });
    connect(&alarms_, &AlarmWatch::JournalFailed, this,
            [this](const QString& message) { bar_->ShowMessage(message, MessageMs); });
    // Alarms that are active already send no signal for this object, so the pane is brought up to
    // date once by hand.
    ShowPane();
    // Told once start-up has opened the port, whose device would end the note at once; the
    // window keeps them.
    if (!alarms_.Problems().isEmpty())
        QTimer::singleShot(0, this, [this] { bar_->ShowMessage(AlarmTexts::Problems(alarms_.Problems()), MessageMs); });
}

AlarmControls::~AlarmControls()
{
    // The windows are children of owner_, not of this object, yet their buttons and the save
    // callback call into it, so they must go first. If one was closed before, its QPointer is null
    // and delete does nothing.
    delete window_;
    delete settings_;
}

void AlarmControls::Acknowledge(int point)
{
    // point is an index into Evaluator().Points(), not a table row; FillWindow stores it with each
    // row.
    alarms_.Acknowledge(point);
}

void AlarmControls::AcknowledgeAll()
{
    alarms_.AcknowledgeAll();
}

// New rules come with no transition: the pane and the window are told all the same.
void AlarmControls::Transitioned(const QList<AlarmTransition>& transitions)
{
    // One beep for the whole batch, however many alarms rose in it. A batch that only acknowledges
    // or clears makes no sound.
    bool risen = false;
    for (const AlarmTransition& t : transitions)
        risen = risen || t.to == AlarmState::ActiveUnacknowledged;
    if (risen && soundOn_)
        QApplication::beep();
    ShowPane();
    if (window_)
        FillWindow();
}

void AlarmControls::ShowPane()
{
    // Counts only alarms that are still active. One that cleared before it was acknowledged does
    // not turn the pane red, although it stays in the table until its state is Normal.
    int unacknowledged = 0;
    for (const AlarmPoint& point : alarms_.Evaluator().Points())
        unacknowledged += point.state == AlarmState::ActiveUnacknowledged ? 1 : 0;
    const int active = alarms_.Evaluator().ActiveCount();
    const QString text = AlarmTexts::Pane(active);
    if (pane_->text() != text) {
        pane_->setText(text);
        // The width is fixed to the caption plus 14 pixels, so it has to be set anew whenever the
        // caption changes.
        pane_->setFixedWidth(pane_->fontMetrics().horizontalAdvance(text) + 14);
    }
    // Red while one waits for acknowledgement, yellow while all are acknowledged;
    // the state is said in words as well, for a screen reader and whoever does
    // not tell the colours apart.
    const QString state = unacknowledged > 0 ? AccessTexts::AlarmPaneUnacknowledged(unacknowledged)
                          : active > 0       ? AccessTexts::AlarmPaneAcknowledged()
                                             : AccessTexts::AlarmPaneNone();
    // Name, description and style are compared before they are set: ShowPane runs on every signal,
    // and needless writes would notify screen readers and restyle the button each time.
    if (pane_->accessibleName() != AccessTexts::AlarmPane(active))
        pane_->setAccessibleName(AccessTexts::AlarmPane(active));
    if (pane_->accessibleDescription() != state) {
        pane_->setAccessibleDescription(state);
        pane_->setToolTip(AlarmTexts::PaneTip() + u'\n' + state);
    }
    // Chosen in the same order as the words above, so that colour and text agree: with three
    // active alarms of which one is unacknowledged, the pane is red and not yellow.
    const QString style = unacknowledged > 0 ? QStringLiteral("background-color:#c00000;color:#ffffff;")
                          : active > 0       ? QStringLiteral("background-color:#ffd000;color:#000000;")
                                             : QString();
    if (pane_->styleSheet() != style)
        pane_->setStyleSheet(style);
}

void AlarmControls::ShowWindow()
{
    // Null on the first call and again after the window was closed, so a closed window is built
    // afresh.
    if (!window_) {
        // The Window flag makes it a window of its own although it has a parent.
        window_ = new QWidget(owner_, Qt::Window);
        window_->setObjectName(QStringLiteral("AlarmWindow"));
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setWindowTitle(AlarmTexts::WindowTitle());
        table_ = new QTableWidget(0, Columns, window_);
        table_->setObjectName(QStringLiteral("tblAlarms"));
        table_->setAccessibleName(AccessTexts::AlarmTable());
        table_->setHorizontalHeaderLabels({AlarmTexts::ColumnChannel(), AlarmTexts::ColumnKind(), AlarmTexts::ColumnLimit(),
                                           AlarmTexts::ColumnValue(), AlarmTexts::ColumnSince(),
                                           AlarmTexts::ColumnState()});
        table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table_->horizontalHeader()->setStretchLastSection(true);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* acknowledge = new QPushButton(AlarmTexts::AcknowledgeButton(), window_);
        acknowledge->setObjectName(QStringLiteral("cmdAcknowledge"));
        auto* all = new QPushButton(AlarmTexts::AcknowledgeAllButton(), window_);
        all->setObjectName(QStringLiteral("cmdAcknowledgeAll"));
        sound_ = new QCheckBox(AlarmTexts::SoundBox(), window_);
        sound_->setObjectName(QStringLiteral("chkAlarmSound"));
        // Set before the signal is connected. soundOn_ lives in this object, so the choice
        // outlasts the window.
        sound_->setChecked(soundOn_);
        auto* settings = new QPushButton(AlarmTexts::SettingsButton(), window_);
        settings->setObjectName(QStringLiteral("cmdAlarmSettings"));
        acknowledge->setAccessibleName(AccessTexts::AcknowledgeAlarm());
        all->setAccessibleName(AccessTexts::AcknowledgeAllAlarms());
        settings->setAccessibleName(AccessTexts::OpenAlarmSettings());
        connect(acknowledge, &QPushButton::clicked, this, [this] {
            // currentRow is -1 while no row is current; the click then does nothing.
            const int row = table_->currentRow();
            if (row >= 0)
                Acknowledge(table_->item(row, ChannelColumn)->data(Qt::UserRole).toInt());
        });
        connect(all, &QPushButton::clicked, this, &AlarmControls::AcknowledgeAll);
        connect(sound_, &QCheckBox::toggled, this, [this](bool on) { soundOn_ = on; });
        connect(settings, &QPushButton::clicked, this, &AlarmControls::ShowSettings);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(acknowledge);
        buttons->addWidget(all);
        buttons->addWidget(sound_);
        buttons->addStretch(1);
        buttons->addWidget(settings);
        auto* layout = new QVBoxLayout(window_);
        // The problems are read once, while the window is built; without any, no label is created.
        if (!alarms_.Problems().isEmpty()) {
            auto* problems = new QLabel(alarms_.Problems().join(u'\n'), window_);
            problems->setObjectName(QStringLiteral("lblAlarmProblems"));
            problems->setWordWrap(true);
            layout->addWidget(problems);
        }
        held_ = new QLabel(AlarmTexts::StalenessHeld(), window_);
        held_->setObjectName(QStringLiteral("lblStalenessHeld"));
        held_->setWordWrap(true);
        held_->setVisible(alarms_.StalenessHeld());
        layout->addWidget(held_);
        layout->addWidget(table_);
        layout->addLayout(buttons);
        window_->resize(640, 300);
        // Needed only for a new window; while it is open, Transitioned keeps the table current.
        FillWindow();
    }
    // An open window is brought to the front instead of a second one being made.
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void AlarmControls::FillWindow()
{
    const QList<AlarmPoint>& points = alarms_.Evaluator().Points();
    // The selection is remembered as the index of its point, because row numbers shift when alarms
    // come and go. -1 stands for no selection and matches no point. It must be read before the
    // rows are dropped.
    const int selected = table_->currentRow() >= 0
                             ? table_->item(table_->currentRow(), ChannelColumn)->data(Qt::UserRole).toInt()
                             : -1;
    table_->setRowCount(0);
    for (int p = 0; p < points.size(); ++p) {
        const AlarmPoint& point = points[p];
        // Only alarms that are out of the normal state get a row, so a row number is not the index
        // of a point.
        if (point.state == AlarmState::Normal)
            continue;
        const int row = table_->rowCount();
        table_->insertRow(row);
        // The unit of the limit depends on the kind: a stale rule's limit is a time in seconds,
        // the others are in hundredths, so 1250 means 12.5.
        const QString limit = point.kind == AlarmKind::Stale ? AlarmTexts::StaleLimit(point.limit)
                                                             : HundredthsText(point.limit);
        // A point may have no value; the cell then says so in words.
        const QString value = point.value ? ReadingTextWithDot(static_cast<std::uint16_t>(*point.value))
                                          : AlarmTexts::NoValue();
        const QStringList cells{AlarmTexts::Channel(point.channel), KindCaption(point.kind), limit, value,
                                point.since.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                StateCaption(point.state)};
        for (int c = 0; c < Columns; ++c)
            table_->setItem(row, c, new QTableWidgetItem(cells[c]));
        // Links the row to its point for Acknowledge and for the next refresh. If points 1 and 3
        // of four are out of the normal state, rows 0 and 1 carry 1 and 3.
        table_->item(row, ChannelColumn)->setData(Qt::UserRole, p);
        // The selection comes back only if its point is still listed. selectRow also makes the row
        // current, which is where the next refresh looks for it.
        if (p == selected)
            table_->selectRow(row);
    }
}

void AlarmControls::ShowSettings()
{
    // The rules are read from the evaluator only when the window is created, so calling this again
    // leaves the edits in an open window alone. The callback puts saved rules into use.
    if (!settings_)
        settings_ = new AlarmSettingsWindow(appFolder_, alarms_.Evaluator().Rules(), boxes_,
                                            [this](const QList<AlarmRule>& rules) { alarms_.UseRules(rules); },
                                            owner_);
    settings_->show();
    settings_->raise();
    settings_->activateWindow();
}
