#include "ui/alarms/AlarmControls.h"

#include "codec/ReadingText.h"
#include "exchange/ExchangeRecord.h"
#include "recording/RecordFiles.h"
#include "shared/IsoLocalTime.h"
#include "shared/MonotonicClock.h"
#include "texts/AlarmTexts.h"
#include "ui/alarms/AlarmCaptions.h"
#include "ui/alarms/AlarmSettingsWindow.h"
#include "ui/status/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int MessageMs = 15000;
constexpr int TickMs = 1000;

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

enum Column { ChannelColumn, KindColumn, LimitColumn, ValueColumn, SinceColumn, StateColumn, Columns };

} // namespace

AlarmControls::AlarmControls(QString appFolder, StatusBar* bar, MessageBoxes& boxes, QWidget* window)
    : appFolder_(std::move(appFolder)), bar_(bar), boxes_(boxes), owner_(window),
      journal_(std::make_unique<AlarmCsvJournal>(
          QDir(RecordsFolder(appFolder_)).filePath(QString::fromLatin1(AlarmsCsvFile))))
{
    const AlarmRulesResult rules = LoadAlarmRules(appFolder_);
    evaluator_ = std::make_unique<AlarmEvaluator>(rules.rules);
    spans_.SetRules(rules.rules);
    pane_ = bar_->AddButton(AlarmTexts::Pane(0));
    pane_->setObjectName(QStringLiteral("cmdAlarms"));
    pane_->setToolTip(AlarmTexts::PaneTip());
    connect(pane_, &QPushButton::clicked, this, &AlarmControls::ShowWindow);
    tick_.setInterval(TickMs);
    connect(&tick_, &QTimer::timeout, this, &AlarmControls::Tick);
    ShowPane();
    // Told once start-up has opened the port, whose device would end the note at once; the
    // window keeps them.
    problems_ = rules.problems;
    if (!problems_.isEmpty())
        QTimer::singleShot(0, this, [this] { bar_->ShowMessage(problems_.join(QStringLiteral("；")), MessageMs); });
}

AlarmControls::~AlarmControls()
{
    delete window_;
    delete settings_;
}

void AlarmControls::Take(const ExchangeRecord& record)
{
    const std::optional<AlarmReadings> readings = AlarmReadingsOf(record);
    if (!readings)
        return;
    station_ = record.station;
    if (!tick_.isActive())
        tick_.start(); // staleness counts from the first poll
    Apply(evaluator_->Take(*readings, record.endedMicros / 1000, record.ended));
}

void AlarmControls::Tick()
{
    Apply(evaluator_->Tick(MonotonicMicros() / 1000, QDateTime::currentDateTime()));
}

void AlarmControls::Acknowledge(int point)
{
    if (std::optional<AlarmTransition> t = evaluator_->Acknowledge(point, operator_, QDateTime::currentDateTime()))
        Apply({*t});
}

void AlarmControls::AcknowledgeAll()
{
    Apply(evaluator_->AcknowledgeAll(operator_, QDateTime::currentDateTime()));
}

void AlarmControls::Apply(const QList<AlarmTransition>& transitions)
{
    if (transitions.isEmpty())
        return;
    bool risen = false;
    for (const AlarmTransition& t : transitions) {
        risen = risen || t.to == AlarmState::ActiveUnacknowledged;
        const std::optional<QString> problem = journal_->Keep(t);
        if (problem && *problem != journalProblem_)
            bar_->ShowMessage(AlarmTexts::LogFailed(QString::fromLatin1(AlarmsCsvFile), *problem), MessageMs);
        journalProblem_ = problem.value_or(QString());
    }
    spans_.Take(transitions);
    if (risen && soundOn_)
        QApplication::beep();
    ShowPane();
    if (window_)
        FillWindow();
    emit Transitioned(transitions, station_, evaluator_->ActiveText());
}

void AlarmControls::ShowPane()
{
    int unacknowledged = 0;
    for (const AlarmPoint& point : evaluator_->Points())
        unacknowledged += point.state == AlarmState::ActiveUnacknowledged ? 1 : 0;
    const int active = evaluator_->ActiveCount();
    const QString text = AlarmTexts::Pane(active);
    if (pane_->text() != text) {
        pane_->setText(text);
        pane_->setFixedWidth(pane_->fontMetrics().horizontalAdvance(text) + 14);
    }
    // Red while one waits for acknowledgement, yellow while all are acknowledged.
    const QString style = unacknowledged > 0 ? QStringLiteral("background-color:#c00000;color:#ffffff;")
                          : active > 0       ? QStringLiteral("background-color:#ffd000;color:#000000;")
                                             : QString();
    if (pane_->styleSheet() != style)
        pane_->setStyleSheet(style);
}

void AlarmControls::ShowWindow()
{
    if (!window_) {
        window_ = new QWidget(owner_, Qt::Window);
        window_->setObjectName(QStringLiteral("AlarmWindow"));
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setWindowTitle(AlarmTexts::WindowTitle());
        table_ = new QTableWidget(0, Columns, window_);
        table_->setObjectName(QStringLiteral("tblAlarms"));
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
        sound_->setChecked(soundOn_);
        auto* settings = new QPushButton(AlarmTexts::SettingsButton(), window_);
        settings->setObjectName(QStringLiteral("cmdAlarmSettings"));
        connect(acknowledge, &QPushButton::clicked, this, [this] {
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
        if (!problems_.isEmpty()) {
            auto* problems = new QLabel(problems_.join(u'\n'), window_);
            problems->setObjectName(QStringLiteral("lblAlarmProblems"));
            problems->setWordWrap(true);
            layout->addWidget(problems);
        }
        layout->addWidget(table_);
        layout->addLayout(buttons);
        window_->resize(640, 300);
        FillWindow();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void AlarmControls::FillWindow()
{
    const QList<AlarmPoint>& points = evaluator_->Points();
    const int selected = table_->currentRow() >= 0
                             ? table_->item(table_->currentRow(), ChannelColumn)->data(Qt::UserRole).toInt()
                             : -1;
    table_->setRowCount(0);
    for (int p = 0; p < points.size(); ++p) {
        const AlarmPoint& point = points[p];
        if (point.state == AlarmState::Normal)
            continue;
        const int row = table_->rowCount();
        table_->insertRow(row);
        const QString limit = point.kind == AlarmKind::Stale ? AlarmTexts::StaleLimit(point.limit)
                                                             : HundredthsText(point.limit);
        const QString value = point.value ? ReadingTextWithDot(static_cast<std::uint16_t>(*point.value))
                                          : AlarmTexts::NoValue();
        const QStringList cells{AlarmTexts::Channel(point.channel), KindCaption(point.kind), limit, value,
                                point.since.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                StateCaption(point.state)};
        for (int c = 0; c < Columns; ++c)
            table_->setItem(row, c, new QTableWidgetItem(cells[c]));
        table_->item(row, ChannelColumn)->setData(Qt::UserRole, p);
        if (p == selected)
            table_->selectRow(row);
    }
}

void AlarmControls::ShowSettings()
{
    if (!settings_)
        settings_ = new AlarmSettingsWindow(appFolder_, evaluator_->Rules(), boxes_,
                                            [this](const QList<AlarmRule>& rules) { UseRules(rules); }, owner_);
    settings_->show();
    settings_->raise();
    settings_->activateWindow();
}

// New rules start from normal: the alarms of the old ones end with them, kept as they end.
void AlarmControls::UseRules(const QList<AlarmRule>& rules)
{
    Apply(evaluator_->Retire(operator_, QDateTime::currentDateTime()));
    evaluator_ = std::make_unique<AlarmEvaluator>(rules);
    spans_.SetRules(rules);
    problems_.clear();
    tick_.stop();
    ShowPane();
    if (window_)
        FillWindow();
    emit Transitioned({}, station_, evaluator_->ActiveText());
}
