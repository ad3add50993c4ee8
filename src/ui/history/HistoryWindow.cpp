/*
 * Shows the recorded channel writes in a table that can be filtered and sorted, and exports the
 * rows shown as CSV or as a PDF report. HistoryModel holds the rows read in entries_ and the
 * visible ones as indexes in shown_, which Rebuild() makes anew whenever rows, filter or sort
 * order change. HistoryWindow reads everything when shown or refreshed, and on the writer's signal
 * asks only for rows after lastId_. A report is first recorded through the writer, and its PDF is
 * written only if that succeeded.
 */
#include "ui/history/HistoryWindow.h"

#include "bus/ModelWitness.h"
#include "exchange/ExchangeGate.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "files/WholeFile.h"
#include "shared/MessageBoxes.h"
#include "texts/AccessTexts.h"
#include "texts/HistoryTexts.h"
#include "ui/history/ReportPdf.h"
#include "widgets/ColumnsToContents.h"
#include "widgets/SaveFileDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSysInfo>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>

namespace {

// Columns: six of the write, three for each parameter, verdict and reason.
constexpr int LeadColumns = 6;
// With four registers, for example, this would be 6 + 12 + 2 = 20 columns, the verdict in column
// 18 and the reason in 19.
constexpr int ColumnCount = LeadColumns + 3 * RegistersPerChannel + 2;
constexpr int VerdictColumn = LeadColumns + 3 * RegistersPerChannel;

// kind is the place within a register's three columns: 0 before, 1 written, 2 read back.
// headerData() lists its captions in the same order. The reference points into entry and lives no
// longer than it does.
const ChannelRegisters& RegistersOf(const WriteEntry& entry, int kind)
{
    return kind == 0 ? entry.before : kind == 1 ? entry.written : entry.readBack;
}

} // namespace

void HistoryModel::SetEntries(QList<WriteEntry> entries, const Filter& filter)
{
    // A new filter or order can move any row, so the model is reset as a whole. shown_ must be
    // rebuilt before endResetModel(), because the view asks for rows again from there on.
    beginResetModel();
    entries_ = std::move(entries);
    filter_ = filter;
    Rebuild();
    endResetModel();
}

void HistoryModel::AddEntries(const QList<WriteEntry>& entries, const Filter& filter)
{
    beginResetModel();
    // Appending leaves the earlier indexes into entries_ as they were, but the new rows are still
    // filtered and sorted into their places by Rebuild().
    entries_ += entries;
    filter_ = filter;
    Rebuild();
    endResetModel();
}

void HistoryModel::SetFilter(const Filter& filter)
{
    beginResetModel();
    filter_ = filter;
    Rebuild();
    endResetModel();
}

// Gives copies in the order of the table, so a caller may sort them without disturbing the view.
QList<WriteEntry> HistoryModel::Shown() const
{
    QList<WriteEntry> shown;
    shown.reserve(static_cast<qsizetype>(shown_.size()));
    for (qsizetype i : shown_)
        shown << entries_[i];
    return shown;
}

void HistoryModel::Rebuild()
{
    shown_.clear();
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const WriteEntry& entry = entries_[i];
        // Channel 0 and an empty operator name mean no limit; real channels count from 1.
        if ((filter_.channel == 0 || entry.channel == filter_.channel) &&
            (filter_.operatorName.isEmpty() || entry.operatorName == filter_.operatorName) &&
            filter_.span.Holds(entry.time))
            shown_.push_back(i);
    }
    // The sort starts from the order of reading each time, not from the order shown before. Rows
    // with equal keys therefore keep the order of reading, in descending order too, because the
    // test is then a strict Greater and not a negated Less.
    std::stable_sort(shown_.begin(), shown_.end(), [this](qsizetype a, qsizetype b) {
        const QVariant left = SortKey(entries_[a], sortColumn_);
        const QVariant right = SortKey(entries_[b], sortColumn_);
        const QPartialOrdering order = QVariant::compare(left, right);
        return sortOrder_ == Qt::AscendingOrder ? order == QPartialOrdering::Less
                                                : order == QPartialOrdering::Greater;
    });
}

void HistoryModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    sortColumn_ = column;
    sortOrder_ = order;
    Rebuild();
    endResetModel();
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Numbers sort as numbers, an empty register before every value, times by
// their instant whatever their offset.
QVariant HistoryModel::SortKey(const WriteEntry& entry, int column) const
{
    if (column == 0)
        return entry.time.toMSecsSinceEpoch();
    // Compared as a number, station 9 comes before station 10; as text it would come after. The
    // channel column likewise sorts by number though it shows a name.
    if (column == 4)
        return entry.station;
    if (column == 5)
        return entry.channel;
    if (column >= LeadColumns && column < VerdictColumn) {
        // Each register has three neighbouring columns. For column 10, 10 - 6 = 4, so 4 / 3 = 1
        // picks the second register and 4 % 3 = 1 its written value.
        const int k = (column - LeadColumns) / 3;
        const auto& value = RegistersOf(entry, (column - LeadColumns) % 3)[static_cast<std::size_t>(k)];
        // Both branches give a qlonglong, so the keys of a column are compared as numbers, with -1
        // for the empty register.
        return value ? qlonglong{*value} : qlonglong{-1};
    }
    return Text(entry, column);
}

QString HistoryModel::Text(const WriteEntry& entry, int column) const
{
    switch (column) {
    case 0:
        return StoredTime(entry.time);
    case 1:
        return entry.operatorName;
    case 2:
        return entry.port;
    case 3:
        return entry.device;
    case 4:
        return QString::number(entry.station);
    case 5:
        // Channels count from 1 and the list from 0. A number outside the list gives an empty
        // text, as value() checks the range.
        return HistoryTexts::ChannelNames().value(entry.channel - 1);
    default:
        break;
    }
    if (column == VerdictColumn)
        return VerdictText(entry.verdict);
    if (column == VerdictColumn + 1)
        return entry.reason;
    // Only register columns get this far; the two divisions would give a wrong register for any
    // other column.
    const int k = (column - LeadColumns) / 3;
    return RegisterShown(k, RegistersOf(entry, (column - LeadColumns) % 3)[static_cast<std::size_t>(k)]);
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // The view's row leads through shown_ to the entry; using it on entries_ directly would ignore
    // filter and sorting.
    return Text(entries_[shown_[static_cast<std::size_t>(index.row())]], index.column());
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QStringList lead = {HistoryTexts::ColumnTime(),    HistoryTexts::ColumnOperator(),
                              HistoryTexts::ColumnPort(),    HistoryTexts::ColumnDevice(),
                              HistoryTexts::ColumnStation(), HistoryTexts::ColumnChannel()};
    if (section < LeadColumns)
        return lead.value(section);
    if (section == VerdictColumn)
        return HistoryTexts::ColumnVerdict();
    if (section == VerdictColumn + 1)
        return HistoryTexts::ColumnReason();
    // The caption is looked up in the translation context MainWindow, not in one of this window's
    // own.
    const QString caption =
        QCoreApplication::translate("MainWindow", RegisterAt((section - LeadColumns) / 3).caption);
    const QStringList kinds = {HistoryTexts::ColumnBefore(), HistoryTexts::ColumnWritten(),
                               HistoryTexts::ColumnReadBack()};
    // Section 6 is the first register before the write, section 8 the same register read back.
    // Each kind is a pattern into which the register's caption is put.
    return kinds.value((section - LeadColumns) % 3).arg(caption);
}

HistoryWindow::HistoryWindow(HistoryWriter& writer, MessageBoxes& boxes, ExchangeGate& gate,
                             const ModelWitness& witness, QString operatorName, QWidget* parent)
    : QWidget(parent, Qt::Window), writer_(writer), boxes_(boxes), gate_(gate), witness_(witness),
      operator_(std::move(operatorName)), model_(this)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(HistoryTexts::WindowTitle());

    cboChannel_ = new QComboBox(this);
    cboChannel_->setObjectName(QStringLiteral("cboChannel"));
    cboChannel_->setAccessibleName(AccessTexts::HistoryChannel());
    // The entry for all channels takes index 0, so the index of any other entry equals its channel
    // number. CurrentFilter() relies on this.
    cboChannel_->addItem(HistoryTexts::AllChannels());
    cboChannel_->addItems(HistoryTexts::ChannelNames());
    cboOperator_ = new QComboBox(this);
    cboOperator_->setObjectName(QStringLiteral("cboOperator"));
    cboOperator_->setAccessibleName(AccessTexts::HistoryOperator());
    cboOperator_->addItem(HistoryTexts::AllOperators());
    auto timeEdit = [this](const QString& name) {
        auto* edit = new QDateTimeEdit(QDateTime::currentDateTime(), this);
        edit->setObjectName(name);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        edit->setCalendarPopup(true);
        // A time can be edited only after its box is ticked; until then it does not limit the
        // rows.
        edit->setEnabled(false);
        return edit;
    };
    chkFrom_ = new QCheckBox(HistoryTexts::From(), this);
    chkFrom_->setObjectName(QStringLiteral("chkFrom"));
    dtFrom_ = timeEdit(QStringLiteral("dtFrom"));
    dtFrom_->setAccessibleName(AccessTexts::HistoryFrom());
    chkTo_ = new QCheckBox(HistoryTexts::To(), this);
    chkTo_->setObjectName(QStringLiteral("chkTo"));
    dtTo_ = timeEdit(QStringLiteral("dtTo"));
    dtTo_->setAccessibleName(AccessTexts::HistoryTo());
    cmdRefresh_ = new QPushButton(HistoryTexts::Refresh(), this);
    cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
    cmdCsv_ = new QPushButton(HistoryTexts::ExportCsv(), this);
    cmdCsv_->setObjectName(QStringLiteral("cmdExportCsv"));
    cmdReport_ = new QPushButton(HistoryTexts::Report(), this);
    cmdReport_->setObjectName(QStringLiteral("cmdReport"));
    lblCount_ = new QLabel(this);
    lblCount_->setObjectName(QStringLiteral("lblCount"));

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("tblHistory"));
    table_->setAccessibleName(AccessTexts::HistoryTable());
    table_->setModel(&model_);
    table_->setSortingEnabled(true);
    // Sorting is done by HistoryModel::sort(), which a click on a header calls too. The table
    // starts with the oldest write on top.
    table_->sortByColumn(0, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    SizeColumnsToContents(table_);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Wrapping is off, so one line of text and 4 pixels are enough for any row, and the height
    // need not be measured row by row.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);

    auto* filters = new QHBoxLayout;
    // A list's caption is its label: a screen reader names the list by it.
    auto* channelCaption = new QLabel(HistoryTexts::ChannelFilter(), this);
    channelCaption->setBuddy(cboChannel_);
    auto* operatorCaption = new QLabel(HistoryTexts::OperatorFilter(), this);
    operatorCaption->setBuddy(cboOperator_);
    filters->addWidget(channelCaption);
    filters->addWidget(cboChannel_);
    filters->addWidget(operatorCaption);
    filters->addWidget(cboOperator_);
    filters->addWidget(chkFrom_);
    filters->addWidget(dtFrom_);
    filters->addWidget(chkTo_);
    filters->addWidget(dtTo_);
    filters->addStretch();
    filters->addWidget(cmdRefresh_);
    filters->addWidget(cmdCsv_);
    filters->addWidget(cmdReport_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(table_);
    layout->addWidget(lblCount_);
    resize(1100, 520);

    // Connected after the lists have their first entries, so filling them does not run the filter.
    connect(cboChannel_, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    connect(cboOperator_, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
    // Ticking a box enables its time and applies the filter; changing the time applies it again.
    for (auto [check, edit] : {std::pair{chkFrom_, dtFrom_}, std::pair{chkTo_, dtTo_}}) {
        connect(check, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        connect(check, &QCheckBox::toggled, this, [this] { ApplyFilter(); });
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this] { ApplyFilter(); });
    }
    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(cmdCsv_, &QPushButton::clicked, this,
            [this] { gate_.WhenFree(QStringLiteral("cmdExportCsv"), [this] { AskAndSaveCsv(); }); });
    connect(cmdReport_, &QPushButton::clicked, this,
            [this] { gate_.WhenFree(QStringLiteral("cmdReport"), [this] { AskAndSaveReport(); }); });
    // A hidden window may ignore new rows, since showEvent() reads the whole history again.
    connect(&writer_, &HistoryWriter::Written, this, [this] {
        if (isVisible())
            ReadNewRows();
    });
}

void HistoryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

// Reads the rows after afterId, or all for 0, and replaces what entries held. The result is false
// only for a fault other than a missing file.
bool HistoryWindow::Read(qint64 afterId, QList<WriteEntry>& entries)
{
    HistoryDatabase database;
    std::optional<HistoryFault> fault = database.OpenForReading(writer_.Path());
    HistoryDatabase::Writes read;
    if (!fault) {
        read = database.ReadWrites(afterId);
        fault = read.fault;
    }
    // A file not made yet simply has no rows.
    if (fault && fault->kind != HistoryFault::Kind::Missing && fault->reason != lastFault_)
        boxes_.Show(HistoryTexts::ReadFailed().arg(writer_.Path(), fault->reason), HistoryTexts::MessageTitle(),
                    MessageIcon::Warning);
    // Remembering the reason keeps one lasting fault from raising a box at every read. A read
    // without fault clears it, so the same fault is told again if it comes back.
    lastFault_ = fault ? fault->reason : QString();
    entries = std::move(read.entries);
    lastId_ = read.lastId;
    return !fault || fault->kind == HistoryFault::Kind::Missing;
}

void HistoryWindow::Refresh()
{
    QList<WriteEntry> entries;
    Read(0, entries);
    // The operator list has to be brought up to date first: CurrentFilter() takes the name from
    // it, and entries is empty once it has been moved into the model.
    ShowOperators({}, entries);
    model_.SetEntries(std::move(entries), CurrentFilter());
    ShowCount();
}

// A poll may be due while the window is open: only the new rows are read.
void HistoryWindow::ReadNewRows()
{
    QList<WriteEntry> entries;
    // With nothing new the model is not reset, so the selection in the table stays.
    if (!Read(lastId_, entries) || entries.isEmpty())
        return;
    // The names are gathered from the rows already held as well as the new ones, because the list
    // is built afresh.
    ShowOperators(model_.Entries(), entries);
    model_.AddEntries(entries, CurrentFilter());
    ShowCount();
}

void HistoryWindow::ShowOperators(const QList<WriteEntry>& known, const QList<WriteEntry>& added)
{
    QSet<QString> names;
    for (const QList<WriteEntry>* entries : {&known, &added}) {
        for (const WriteEntry& entry : *entries)
            names.insert(entry.operatorName);
    }
    QStringList operators(names.begin(), names.end());
    operators.sort();
    // The choice is kept by name, as the sorted list can shift: if B stands at index 1 and A is
    // added, B moves to 2.
    const QString chosen = cboOperator_->currentIndex() > 0 ? cboOperator_->currentText() : QString();
    // Without the blocker, clearing and refilling would signal index changes and run ApplyFilter()
    // on a half-built list.
    const QSignalBlocker blocker(cboOperator_);
    cboOperator_->clear();
    cboOperator_->addItem(HistoryTexts::AllOperators());
    cboOperator_->addItems(operators);
    // findText() gives -1 for a name that is no longer there, and max() turns that into 0, all
    // operators.
    cboOperator_->setCurrentIndex(std::max(0, cboOperator_->findText(chosen)));
}

HistoryModel::Filter HistoryWindow::CurrentFilter() const
{
    HistoryModel::Filter filter;
    filter.channel = cboChannel_->currentIndex();
    // Index 0 is a caption and not a name, so it becomes the empty string that means no limit.
    filter.operatorName = cboOperator_->currentIndex() > 0 ? cboOperator_->currentText() : QString();
    // An end whose box is not ticked stays unset and leaves the span open on that side.
    if (chkFrom_->isChecked())
        filter.span.from = dtFrom_->dateTime();
    if (chkTo_->isChecked())
        filter.span.to = dtTo_->dateTime();
    return filter;
}

void HistoryWindow::ApplyFilter()
{
    model_.SetFilter(CurrentFilter());
    ShowCount();
}

void HistoryWindow::ShowCount()
{
    // This counts the rows that passed the filter, not all rows read.
    lblCount_->setText(HistoryTexts::RowCount().arg(model_.rowCount()));
}

std::optional<QString> HistoryWindow::SaveCsv(const QString& path) const
{
    QList<WriteEntry> shown = model_.Shown();
    // The file is in order of time however the table is sorted; writes of the same time keep their
    // order in the table.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const WriteEntry& a, const WriteEntry& b) { return a.time < b.time; });
    if (const std::optional<FileFault> fault = WriteWholeFile(path, HistoryCsv(shown)))
        return fault->Reason();
    return std::nullopt;
}

// The outcome is not returned but told by the signal ReportDone, since the PDF has to wait for the
// writer to record the report.
void HistoryWindow::SaveReport(const QString& path, const ReferenceStandard& reference)
{
    ReportHeading heading;
    heading.bench = QSysInfo::machineHostName();
    heading.created = QDateTime::currentDateTime();
    heading.software = QStringLiteral(VX_SOFTWARE);
    heading.operatorName = operator_;
    heading.reference = reference.identity;
    heading.referenceDue = reference.due;
    TimeSpan span;
    if (chkFrom_->isChecked())
        span.from = dtFrom_->dateTime();
    if (chkTo_->isChecked())
        span.to = dtTo_->dateTime();
    // The heading gets a span only if at least one end is set; otherwise it stays without one.
    if (span.from || span.to)
        heading.span = span;
    // The rows shown have passed the span already.
    const QList<WriteEntry> entries = LastOfEachChannel(model_.Shown(), {});
    // The record lists the ids of the writes in the report and, in the same order, what the
    // witness knows of each write's station.
    ReportEntry row{heading.created, operator_, reference.identity, reference.due, {}, {}};
    for (const WriteEntry& entry : entries) {
        row.writes << entry.id;
        row.models << witness_.Of(static_cast<std::uint8_t>(entry.station));
    }
    heading.models = row.models;
    // The window may be deleted before the writer answers, so the callback holds a pointer that
    // turns null and then does nothing.
    const QPointer<HistoryWindow> self(this);
    // Heading, entries and path are captured as copies because this method may have returned by
    // then. The lambda is mutable so that the heading can still take the id and head of the
    // record.
    writer_.Record(row, [self, heading, entries, path](const HistoryDatabase::Recorded& recorded) mutable {
        if (!self)
            return;
        QString problem;
        // Without a record no PDF is made, so each PDF written here carries the id of a recorded
        // report. If writing the PDF fails afterwards, the record stays.
        if (recorded.fault) {
            problem = HistoryTexts::ReportNotRecorded().arg(recorded.fault->reason);
        } else {
            heading.reportId = recorded.id;
            heading.head = recorded.head;
            if (const std::optional<QString> failed = WriteReportPdf(CalibrationReportHtml(heading, entries), path))
                problem = HistoryTexts::SaveFailed().arg(path, *failed);
        }
        if (!problem.isEmpty())
            self->boxes_.Show(problem, HistoryTexts::MessageTitle(), MessageIcon::Warning);
        // Sent after success and failure alike; an empty problem means the PDF was written.
        emit self->ReportDone(path, problem);
    });
}

void HistoryWindow::AskAndSaveCsv()
{
    const QString path = AskSaveFileName(
        this, HistoryTexts::CsvDialogTitle(), QDir::home().filePath(HistoryTexts::WindowTitle() + QStringLiteral(".csv")),
        HistoryTexts::CsvFilter());
    // An empty path means the operator cancelled the dialog, which is not an error.
    if (path.isEmpty())
        return;
    if (const std::optional<QString> problem = SaveCsv(path))
        boxes_.Show(HistoryTexts::SaveFailed().arg(path, *problem), HistoryTexts::MessageTitle(), MessageIcon::Warning);
}

void HistoryWindow::AskAndSaveReport()
{
    // Checked before the dialogs, so nobody enters a reference for a report that would have no
    // rows.
    if (LastOfEachChannel(model_.Shown(), {}).isEmpty()) {
        boxes_.Show(HistoryTexts::NothingToReport(), HistoryTexts::MessageTitle(), MessageIcon::Warning);
        return;
    }
    ReferenceDialog ask(this);
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString path = AskSaveFileName(
        this, HistoryTexts::PdfDialogTitle(), QDir::home().filePath(HistoryTexts::Report() + QStringLiteral(".pdf")),
        HistoryTexts::PdfFilter());
    if (path.isEmpty())
        return;
    // SaveReport() takes the rows from the model afresh, so writes that reached the table while
    // the dialogs were open are included if they pass the filter.
    SaveReport(path, ask.Entered());
}
