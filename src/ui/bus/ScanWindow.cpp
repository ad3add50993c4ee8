/*
 * Lets the operator choose speeds and stations, runs the scan and lists what it finds. Start
 * builds a plan from the boxes, checks it and queues RunScan at the gate; while the scanner works,
 * its Progress and Found signals fill the bar, the labels and the table. finds_ and the table's
 * rows are kept in step, so a selected row leads back to its find, which the Use signal hands out.
 * ShowRunning switches the controls between the idle and the scanning state.
 */
#include "ui/bus/ScanWindow.h"

#include "exchange/ExchangeGate.h"
#include "shared/MessageBoxes.h"
#include "texts/AccessTexts.h"
#include "texts/BusTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString ModelText(FoundModel model)
{
    return model == FoundModel::ThisModel ? BusTexts::ThisModel() : BusTexts::OtherDevice();
}

} // namespace

ScanWindow::ScanWindow(BusScanner& scanner, ExchangeGate& gate, MessageBoxes& boxes,
                       QList<std::int32_t> panelSpeeds, QWidget* parent)
    : QWidget(parent, Qt::Window), scanner_(scanner), gate_(gate), boxes_(boxes),
      panelSpeeds_(std::move(panelSpeeds)), plan_(DefaultScanPlan())
{
    setObjectName(QStringLiteral("ScanWindow"));
    setWindowTitle(BusTexts::ScanTitle());
    // Build comes first: the slots connected below and ShowRunning dereference the widgets it
    // creates.
    Build();
    connect(&scanner_, &BusScanner::Progress, this, &ScanWindow::ShowProgress);
    connect(&scanner_, &BusScanner::Found, this, &ScanWindow::AddFind);
    ShowRunning(false);
}

void ScanWindow::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* speedRow = new QHBoxLayout;
    speedRow->addWidget(new QLabel(BusTexts::SpeedsLabel(), this));
    // speeds_ is filled in the order of ScanSpeeds; Plan and the accessible names below rely on
    // the same index in both.
    for (const std::int32_t speed : ScanSpeeds) {
        auto* box = new QCheckBox(QString::number(speed), this);
        box->setObjectName(QStringLiteral("chkSpeed%1").arg(speed));
        box->setChecked(panelSpeeds_.contains(speed));
        if (!box->isChecked())
            box->setToolTip(BusTexts::SpeedNotInPanelTip());
        speeds_.append(box);
        speedRow->addWidget(box);
    }
    speedRow->addStretch();
    layout->addLayout(speedRow);

    auto* stationRow = new QHBoxLayout;
    auto* stationsCaption = new QLabel(BusTexts::StationsLabel(), this);
    stationRow->addWidget(stationsCaption);
    first_ = new QSpinBox(this);
    first_->setObjectName(QStringLiteral("spnFirstStation"));
    last_ = new QSpinBox(this);
    last_->setObjectName(QStringLiteral("spnLastStation"));
    for (QSpinBox* box : {first_, last_})
        box->setRange(1, 247);
    first_->setValue(1);
    last_->setValue(247);
    stationRow->addWidget(first_);
    stationRow->addWidget(new QLabel(BusTexts::StationsTo(), this));
    stationRow->addWidget(last_);
    auto* turnaroundCaption = new QLabel(BusTexts::TurnaroundLabel(), this);
    stationRow->addWidget(turnaroundCaption);
    // A slow instrument or a USB adapter may need more than the default.
    turnaround_ = new QSpinBox(this);
    turnaround_->setObjectName(QStringLiteral("spnTurnaround"));
    turnaround_->setRange(1, 1000);
    // The plan holds microseconds and the box milliseconds; Plan multiplies by 1000 again.
    turnaround_->setValue(static_cast<int>(plan_.turnaroundMicros / 1000));
    stationRow->addWidget(turnaround_);
    firstOnly_ = new QCheckBox(BusTexts::FirstOnly(), this);
    firstOnly_->setObjectName(QStringLiteral("chkFirstOnly"));
    stationRow->addWidget(firstOnly_);
    stationRow->addStretch();
    cmdStart_ = new QPushButton(BusTexts::StartButton(), this);
    cmdStart_->setObjectName(QStringLiteral("cmdStartScan"));
    cmdStop_ = new QPushButton(BusTexts::StopButton(), this);
    cmdStop_->setObjectName(QStringLiteral("cmdStopScan"));
    stationRow->addWidget(cmdStart_);
    stationRow->addWidget(cmdStop_);
    layout->addLayout(stationRow);

    auto* progressRow = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("barScan"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    lblLeft_ = new QLabel(this);
    lblLeft_->setObjectName(QStringLiteral("lblTimeLeft"));
    progressRow->addWidget(progress_, 1);
    progressRow->addWidget(lblLeft_);
    layout->addLayout(progressRow);
    lblState_ = new QLabel(this);
    lblState_->setObjectName(QStringLiteral("lblScanState"));
    layout->addWidget(lblState_);

    table_ = new QTableWidget(0, 3, this);
    table_->setObjectName(QStringLiteral("tblFinds"));
    table_->setHorizontalHeaderLabels(
        {BusTexts::ColumnSpeed(), BusTexts::ColumnStation(), BusTexts::ColumnModel()});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    layout->addWidget(table_, 1);

    auto* useRow = new QHBoxLayout;
    useRow->addStretch();
    cmdUse_ = new QPushButton(BusTexts::UseButton(), this);
    cmdUse_->setObjectName(QStringLiteral("cmdUseFind"));
    useRow->addWidget(cmdUse_);
    layout->addLayout(useRow);

    // A screen reader hears what each box and button is for, not a bare number or 开始.
    for (int i = 0; i < speeds_.size(); ++i) {
        // Must follow the loop that sets the tooltips, since the description is a copy of them. A
        // box the panel offers has no tooltip and so gets an empty description.
        speeds_[i]->setAccessibleName(AccessTexts::ScanSpeed(ScanSpeeds[i]));
        speeds_[i]->setAccessibleDescription(speeds_[i]->toolTip());
    }
    first_->setAccessibleName(AccessTexts::ScanFirstStation());
    last_->setAccessibleName(AccessTexts::ScanLastStation());
    turnaround_->setAccessibleName(AccessTexts::ScanTurnaround());
    stationsCaption->setBuddy(first_);
    turnaroundCaption->setBuddy(turnaround_);
    cmdStart_->setAccessibleName(AccessTexts::ScanStart());
    cmdStop_->setAccessibleName(AccessTexts::ScanStop());
    cmdUse_->setAccessibleName(AccessTexts::ScanUse());
    progress_->setAccessibleName(AccessTexts::ScanProgress());
    table_->setAccessibleName(AccessTexts::ScanFinds());

    connect(cmdStart_, &QPushButton::clicked, this, &ScanWindow::Start);
    // Goes straight to the scanner and not through the gate, which the scan itself is holding.
    connect(cmdStop_, &QPushButton::clicked, &scanner_, &BusScanner::Stop);
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { cmdUse_->setEnabled(ChosenFind().has_value()); });
    // The choice is looked up again at the click, so nothing is emitted if it has gone since the
    // button was enabled.
    connect(cmdUse_, &QPushButton::clicked, this, [this] {
        if (const std::optional<ScanFind> find = ChosenFind())
            emit Use(*find);
    });
    resize(720, 420);
}

ScanPlan ScanWindow::Plan() const
{
    // Starting from the default plan gives the fields that have no box here their usual values.
    // Its speeds are cleared because the loop appends the ticked ones; with none ticked the list
    // stays empty, and Start leaves the verdict to ScanPlanProblem.
    ScanPlan plan = DefaultScanPlan();
    plan.speeds.clear();
    for (int i = 0; i < speeds_.size(); ++i)
        if (speeds_[i]->isChecked())
            plan.speeds.append(ScanSpeeds[i]);
    plan.firstStation = first_->value();
    plan.lastStation = last_->value();
    plan.firstOnly = firstOnly_->isChecked();
    plan.turnaroundMicros = std::int64_t{turnaround_->value()} * 1000;
    return plan;
}

std::optional<ScanFind> ScanWindow::ChosenFind() const
{
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    // No find can be chosen during a scan, even if a row is selected.
    if (selected.isEmpty() || scanner_.Running())
        return std::nullopt;
    // Whole rows are selected, one at a time, so any selected cell gives the row. The bound below
    // matters in RunScan, where finds_ is emptied before the table and a selection signal may come
    // in between.
    const int row = selected.first()->row();
    return row < finds_.size() ? std::optional<ScanFind>(finds_[row]) : std::nullopt;
}

void ScanWindow::Start()
{
    // The plan is taken once and copied into the queued call, so the scan uses the values that
    // were checked.
    const ScanPlan plan = Plan();
    if (const std::optional<QString> problem = ScanPlanProblem(plan)) {
        boxes_.Show(*problem, BusTexts::MessageTitle(), MessageIcon::Warning);
        return;
    }
    // Switched before the gate is asked, since the call may have to wait for the line; Start is
    // disabled meanwhile and cannot queue a second scan.
    ShowRunning(true);
    gate_.RunClick(QStringLiteral("ScanStart"), [this, plan] { RunScan(plan); });
}

void ScanWindow::RunScan(const ScanPlan& plan)
{
    // Closed while it waited for the line: the operator no longer wants it.
    if (!isVisible()) {
        // Undoes the switch made in Start, or the kept window would reopen with its boxes
        // disabled.
        ShowRunning(false);
        return;
    }
    // Set before the first ShowProgress, which asks plan_ for the speed and station of the probe.
    plan_ = plan;
    finds_.clear();
    table_->setRowCount(0);
    progress_->setRange(0, plan.ProbeCount());
    progress_->setValue(0);
    ShowProgress(0, plan.ProbeCount(), RemainingMicros(plan, 0));
    ShowRunning(true);
    // Run returns when the scan is over. Until then ShowProgress and AddFind do the updating, so
    // the table is already filled when the result arrives.
    const ScanResult result = scanner_.Run(plan);
    // Has to come after Run: ChosenFind returns nothing while the scanner is running, and the Use
    // button would stay disabled.
    ShowRunning(false);
    // After a problem the bar and the time left stay where the scan broke off, and the state label
    // keeps the text once the message box is closed.
    if (!result.problem.isEmpty()) {
        lblState_->setText(result.problem);
        boxes_.Show(result.problem, BusTexts::MessageTitle(), MessageIcon::Warning);
        return;
    }
    // Unless it was stopped, the bar is filled whatever the last progress report said; a stopped
    // scan leaves it at the point reached.
    if (!result.stopped)
        progress_->setValue(progress_->maximum());
    lblLeft_->setText(BusTexts::TimeLeft(0));
    lblState_->setText(result.stopped ? BusTexts::ScanStopped(static_cast<int>(result.finds.size()))
                                      : BusTexts::ScanEnded(static_cast<int>(result.finds.size())));
}

void ScanWindow::ShowProgress(int done, int total, std::int64_t leftMicros)
{
    // The range is set before the value, because QProgressBar ignores a value outside its current
    // range.
    progress_->setRange(0, total);
    progress_->setValue(done);
    // Rounds up to whole seconds: 1 µs gives 1, 1000000 gives 1 and 1000001 gives 2, so 0 appears
    // only when no time is left.
    lblLeft_->setText(BusTexts::TimeLeft((leftMicros + 999999) / 1000000));
    // done counts the finished probes and so is also the index of the next one, from 0. When it
    // equals total there is no next probe to name.
    if (done < total)
        lblState_->setText(BusTexts::Scanning(plan_.SpeedOfProbe(done), plan_.StationOfProbe(done)));
}

void ScanWindow::AddFind(const ScanFind& find)
{
    // The find is appended at the same position as its new row; sorting or removing rows in the
    // table alone would make ChosenFind return the wrong find.
    finds_.append(find);
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(QString::number(find.baud)));
    table_->setItem(row, 1, new QTableWidgetItem(QString::number(find.station)));
    table_->setItem(row, 2, new QTableWidgetItem(ModelText(find.model)));
}

void ScanWindow::ShowRunning(bool running)
{
    cmdStart_->setEnabled(!running);
    cmdStop_->setEnabled(running);
    // ChosenFind is asked again here because the selection may not change when a scan ends, and
    // then no signal would update the button.
    cmdUse_->setEnabled(!running && ChosenFind().has_value());
    // The list's type is spelled out because spin boxes and a check box have no common pointer
    // type that could be deduced.
    for (QWidget* box : std::initializer_list<QWidget*>{first_, last_, turnaround_, firstOnly_})
        box->setEnabled(!running);
    for (QCheckBox* box : speeds_)
        box->setEnabled(!running);
}

// Closing ends a scan under way; the window is kept for the next opening.
void ScanWindow::closeEvent(QCloseEvent* event)
{
    // The close event hides the window without destroying it, so a RunScan still under way can
    // finish with its widgets in place.
    scanner_.Stop();
    QWidget::closeEvent(event);
}
