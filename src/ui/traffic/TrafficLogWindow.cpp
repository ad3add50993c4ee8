#include "ui/traffic/TrafficLogWindow.h"

#include "diagnostics/LineMonitor.h"
#include "diagnostics/TrafficCsv.h"
#include "exchange/ExchangeGate.h"
#include "shared/ApplicationTitle.h"
#include "shared/MessageBoxes.h"
#include "texts/AccessTexts.h"
#include "texts/DiagnosticsTexts.h"
#include "ui/traffic/PlainTextDelegate.h"
#include "widgets/SaveFileDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Measures its titles in its own font. The stock header measures them in
// bold, for sections it would highlight (these never are), and the bold face
// was megabytes of glyph pages that nothing drew.
class PlainHeader final : public QHeaderView {
public:
    explicit PlainHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        // No model while the window is taken down.
        if (model())
            option.text = model()->headerData(logicalIndex, orientation()).toString();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

QTableView* NewTable(QWidget* parent, const QString& name, QAbstractItemModel* model)
{
    // Rows of one fixed height without a row header: rows added or dropped cost
    // no measuring of the others (a tree view lays out all of its rows again
    // at every batch).
    auto* table = new QTableView(parent);
    table->setObjectName(name);
    // Before the model, which has the header measured.
    auto* columns = new PlainHeader(table);
    table->setHorizontalHeader(columns);
    table->setModel(model);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* rows = table->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(table->fontMetrics().height() + 4);
    columns->setSectionsClickable(true);
    columns->setStretchLastSection(true);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setItemDelegate(new PlainTextDelegate(table));
    return table;
}

// Room for a column's title, so that no title and no figure under it is cut.
int TitleWidth(const QTableView* table, int column)
{
    const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
    return table->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16;
}

// Room for a frame of so many bytes, " 02 03 ..." as the column shows it: its
// digits are not all as wide, so each byte gets the room of the widest.
int BytesWidth(const QTableView* table, qsizetype bytes)
{
    const QFontMetrics metrics = table->fontMetrics();
    int digit = 0;
    for (const QChar c : QStringLiteral("0123456789ABCDEF"))
        digit = std::max(digit, metrics.horizontalAdvance(c));
    return (metrics.horizontalAdvance(u' ') + 2 * digit) * int(bytes) + 12;
}

int ColumnsWidth(const QTableView* table)
{
    int width = 0;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        width += table->columnWidth(column);
    return width + table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth();
}

} // namespace

TrafficLogWindow::TrafficLogWindow(LineMonitor& monitor, MessageBoxes& boxes, ExchangeGate& gate, QWidget* parent)
    : QWidget(parent, Qt::Window), monitor_(monitor), boxes_(boxes), gate_(gate), model_(monitor.Traffic())
{
    setObjectName(QStringLiteral("frmTrafficLog"));
    setWindowTitle(DiagnosticsTexts::TrafficLog());
    // Chinese in the main window's face, loaded already: the sans CJK face
    // brought megabytes of glyph pages of its own. Digits and letters, most
    // of what the rows show, in the small sans face, which draws them at half
    // the cost of the CJK one.
    if (parent) {
        QFont font = parent->font();
        font.setFamilies({QStringLiteral("DejaVu Sans"), parent->font().family()});
        setFont(font);
    }
    batch_.setInterval(BatchMs);
    connect(&batch_, &QTimer::timeout, this, &TrafficLogWindow::Refresh);
    Build();
    // Every column of both tables in view when the window opens.
    const QMargins margins = layout()->contentsMargins();
    const int columns = std::max(ColumnsWidth(table_), ColumnsWidth(stationTable_));
    resize(std::max(860, columns + margins.left() + margins.right()), 480);
}

void TrafficLogWindow::Build()
{
    using namespace DiagnosticsTexts;
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);

    cmdPause_ = new QPushButton(Pause(), this);
    cmdPause_->setObjectName(QStringLiteral("cmdPause"));
    cmdPause_->setCheckable(true);
    cmdClear_ = new QPushButton(DiagnosticsTexts::Clear(), this);
    cmdClear_->setObjectName(QStringLiteral("cmdClear"));
    chkFaultsOnly_ = new QCheckBox(ErrorsOnly(), this);
    chkFaultsOnly_->setObjectName(QStringLiteral("chkFaultsOnly"));
    cmdCopy_ = new QPushButton(CopyRows(), this);
    cmdCopy_->setObjectName(QStringLiteral("cmdCopy"));
    cmdSave_ = new QPushButton(DiagnosticsTexts::SaveCsv(), this);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    cmdStations_ = new QPushButton(ByStation(), this);
    cmdStations_->setObjectName(QStringLiteral("cmdStations"));
    cmdStations_->setCheckable(true);
    lblRows_ = new QLabel(this);
    lblRows_->setObjectName(QStringLiteral("lblRows"));
    for (QWidget* w : std::initializer_list<QWidget*>{cmdPause_, cmdClear_, chkFaultsOnly_, cmdCopy_,
                                                      cmdSave_, cmdStations_})
        tools->addWidget(w);
    tools->addStretch(1);
    tools->addWidget(lblRows_);

    auto* split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split, 1);
    table_ = NewTable(split, QStringLiteral("tblTraffic"), &model_);
    table_->setAccessibleName(AccessTexts::TrafficTable());
    const QFontMetrics metrics = table_->fontMetrics();
    table_->setColumnWidth(TrafficModel::Time,
                           metrics.horizontalAdvance(QStringLiteral("00:00:00.000")) + 12);
    table_->setColumnWidth(TrafficModel::Dir, metrics.horizontalAdvance(ColumnDirection()) + 12);
    table_->setColumnWidth(TrafficModel::Length, metrics.horizontalAdvance(ColumnLength()) + 12);
    table_->setColumnWidth(TrafficModel::Bytes, BytesWidth(table_, longestFrame_));
    table_->setColumnWidth(TrafficModel::VerdictColumn,
                           metrics.horizontalAdvance(
                               QCoreApplication::translate("DiagnosticsTexts", "异常应答 02：非法数据地址")) +
                               12);
    table_->setColumnWidth(TrafficModel::Response, TitleWidth(table_, TrafficModel::Response));
    stationTable_ = NewTable(split, QStringLiteral("tblStations"), &stations_);
    stationTable_->setAccessibleName(AccessTexts::StationTable());
    // A day's count of polls fits under the shortest title.
    const int figure = stationTable_->fontMetrics().horizontalAdvance(QStringLiteral("99999999")) + 16;
    for (int column = 0; column < StationModel::ColumnCount; ++column)
        stationTable_->setColumnWidth(column, std::max(figure, TitleWidth(stationTable_, column)));
    stationTable_->hide();

    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table_->addAction(copy);
    connect(copy, &QAction::triggered, this, &TrafficLogWindow::CopySelectedRows);

    connect(cmdPause_, &QPushButton::toggled, this, [this](bool paused) {
        model_.SetPaused(paused);
        if (!paused)
            Refresh();
    });
    connect(cmdClear_, &QPushButton::clicked, this, &TrafficLogWindow::Clear);
    connect(chkFaultsOnly_, &QCheckBox::toggled, this, &TrafficLogWindow::ShowFaultsOnly);
    connect(cmdCopy_, &QPushButton::clicked, this, &TrafficLogWindow::CopySelectedRows);
    connect(cmdSave_, &QPushButton::clicked, this,
            [this] { gate_.WhenFree(QStringLiteral("cmdSaveCsv"), [this] { AskAndSave(); }); });
    connect(cmdStations_, &QPushButton::toggled, stationTable_, &QWidget::setVisible);
    ShowRowCount();
}

void TrafficLogWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
    batch_.start();
}

void TrafficLogWindow::hideEvent(QHideEvent* event)
{
    batch_.stop();
    QWidget::hideEvent(event);
}

void TrafficLogWindow::Refresh()
{
    const QScrollBar* bar = table_->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    if (const int added = model_.Refresh(); added > 0) {
        FitLongestFrame(model_.rowCount() - added);
        ShowRowCount();
        if (atEnd)
            table_->scrollToBottom();
    }
    if (stationTable_->isVisible() || stations_.rowCount() != static_cast<int>(monitor_.Stations().size()))
        stations_.Show(monitor_.Stations());
}

// A frame shows whole: the column grows to the longest frame come so far,
// and scrolls once it is wider than the window. It never shrinks, so that the
// columns stay put while rows come and go.
void TrafficLogWindow::FitLongestFrame(int fromRow)
{
    qsizetype longest = longestFrame_;
    for (int row = std::max(fromRow, 0); row < model_.rowCount(); ++row)
        longest = std::max(longest, model_.Frame(row).bytes.size());
    if (longest == longestFrame_)
        return;
    longestFrame_ = longest;
    table_->setColumnWidth(TrafficModel::Bytes, BytesWidth(table_, longestFrame_));
}

void TrafficLogWindow::Clear()
{
    monitor_.Traffic().Clear();
    model_.Clear();
    ShowRowCount();
}

// The filter stands between rows and view only while it filters, and follows
// the rows only then: keeping its map of every row costs each batch for nothing.
void TrafficLogWindow::ShowFaultsOnly(bool faultsOnly)
{
    const QByteArray columns = table_->horizontalHeader()->saveState();
    if (faultsOnly) {
        filter_.setSourceModel(&model_);
        filter_.SetFaultsOnly(true);
        table_->setModel(&filter_);
    } else {
        table_->setModel(&model_);
        filter_.SetFaultsOnly(false);
        filter_.setSourceModel(nullptr);
    }
    table_->horizontalHeader()->restoreState(columns);
    table_->scrollToBottom();
}

void TrafficLogWindow::ShowRowCount()
{
    lblRows_->setText(
        DiagnosticsTexts::RowCount(model_.rowCount(), static_cast<int>(monitor_.Traffic().Capacity())));
}

QString TrafficLogWindow::SelectedRowsText() const
{
    QList<int> rows;
    const bool filtered = table_->model() == &filter_;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.append(filtered ? filter_.mapToSource(index).row() : index.row());
    std::sort(rows.begin(), rows.end());
    QString text;
    for (int row : rows)
        text += model_.RowTexts(row).join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

void TrafficLogWindow::CopySelectedRows()
{
    const QString text = SelectedRowsText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

bool TrafficLogWindow::SaveCsv(const QString& path)
{
    // A batch first: it drops the rows whose frames the ring no longer holds.
    Refresh();
    const int rows = model_.rowCount();
    const std::optional<FileFault> fault =
        SaveTrafficCsv(path, rows, [this](int row) -> const TrafficFrame& { return model_.Frame(row); });
    if (!fault) {
        lblRows_->setText(DiagnosticsTexts::Saved(rows, QDir::toNativeSeparators(path)));
        return true;
    }
    boxes_.Show(DiagnosticsTexts::SaveFailed(QDir::toNativeSeparators(path), fault->Reason()), ApplicationTitle(),
                MessageIcon::Warning);
    return false;
}

void TrafficLogWindow::AskAndSave()
{
    const QString path = AskSaveFileName(
        this, DiagnosticsTexts::SaveTitle(),
        QDir::home().filePath(DiagnosticsTexts::TrafficLog() + QStringLiteral(".csv")),
        DiagnosticsTexts::CsvFilter());
    if (!path.isEmpty())
        SaveCsv(path);
}
