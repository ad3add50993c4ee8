/*
 * Fills a table with a row for each station on the bus and keeps it in step with the polling. A
 * row number is also the index into the station list, and both the repaint and the double click
 * rely on that. Show() does the whole repaint from what the bus view holds at that moment; it runs
 * from the constructor, from each show event and from the timer that FiguresChanged() starts.
 * While shown_ is set, further changes are left to the refresh already waiting.
 */
#include "ui/bus/StationsWindow.h"

#include "codec/ReadingText.h"
#include "diagnostics/Verdict.h"
#include "texts/AccessTexts.h"
#include "texts/BusTexts.h"
#include "ui/bus/BusView.h"
#include "ui/recording/RecordingControls.h"
#include "widgets/ColumnsToContents.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The four readings take columns 2 to 5, so State is 2 + 4 = 6 and Exceptions is 13.
// StationColumns() gives the column count and must therefore hold 14 captions in this same order.
enum Column {
    Name,
    Address,
    Reading0,
    State = Reading0 + 4,
    LastVerdict,
    Response,
    Requests,
    Good,
    NoReply,
    CheckErrors,
    Exceptions
};

QString Count(std::uint64_t value)
{
    return QString::number(value);
}

} // namespace

StationsWindow::StationsWindow(const BusView& bus, RecordingControls& recording, QWidget* parent)
    : QWidget(parent, Qt::Window), bus_(bus), recording_(recording), note_(new QLabel(this)),
      table_(new QTableWidget(this))
{
    setObjectName(QStringLiteral("StationsWindow"));
    setWindowTitle(BusTexts::StationsTitle());
    note_->setObjectName(QStringLiteral("lblStationsNote"));
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table_->setObjectName(QStringLiteral("tblStations"));
    table_->setAccessibleName(AccessTexts::StationsTable());
    table_->setColumnCount(static_cast<int>(BusTexts::StationColumns().size()));
    table_->setHorizontalHeaderLabels(BusTexts::StationColumns());
    SizeColumnsToContents(table_);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(table_);
    resize(1000, 300);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OpenTrend(row); });
    // Filled once here already, so Table() and Note() have their contents before the window is
    // first shown.
    Show();
}

// A fast bus ends hundreds of polls a second: the table follows at the
// event loop's pace, not at every record.
void StationsWindow::FiguresChanged()
{
    // A change met while hidden may be dropped, because showEvent() repaints everything. One met
    // while a refresh waits is covered by it, as Show() reads the figures only when it runs.
    if (shown_ || !isVisible())
        return;
    shown_ = true;
    // With 100 ms between them, hundreds of changes a second become about ten repaints. The window
    // is the timer's context object, so a timer still running when the window is destroyed calls
    // nothing.
    QTimer::singleShot(100, this, [this] { Show(); });
}

void StationsWindow::showEvent(QShowEvent* event)
{
    Show();
    QWidget::showEvent(event);
}

void StationsWindow::Show()
{
    // Cleared before the figures are read, so that a later change can start the next timer.
    shown_ = false;
    const QList<StationEntry>& stations = bus_.Poll().Stations();
    if (bus_.StationsError())
        note_->setText(bus_.StationsError()->Message());
    else if (stations.isEmpty())
        note_->setText(BusTexts::NoStationsFile());
    else if (stations.size() == 1)
        note_->setText(BusTexts::OneStation());
    else
        note_->setText(BusTexts::StationsPolled(static_cast<int>(stations.size())));

    // Existing rows keep their items. Added rows start without any, and SetCell() makes them.
    if (table_->rowCount() != stations.size())
        table_->setRowCount(static_cast<int>(stations.size()));
    const QLocale locale = QLocale::system();
    for (int row = 0; row < stations.size(); ++row) {
        const StationEntry& station = stations[row];
        SetCell(row, Name, station.name);
        SetCell(row, Address, QString::number(station.address));
        // The pointer may be null; then the readings, the verdict and the response stay blank,
        // while the counts come from an empty StationFigures.
        const BusFigures::Station* figures = bus_.Figures().Of(station.address);
        for (std::size_t k = 0; k < 4; ++k) {
            const std::optional<std::uint16_t> reading = figures ? figures->registers[k] : std::nullopt;
            SetCell(row, Reading0 + static_cast<int>(k), reading ? ReadingText(*reading, locale) : QString());
        }
        const bool main = bus_.MainStation() == station.address;
        const bool polled = bus_.Poll().Active();
        // The order of the tests decides: the main station is named as such even when the others
        // are not polled, and the schedule is asked about a station only while polling is active.
        SetCell(row, State,
                main                                           ? BusTexts::MainStation()
                : !polled                                      ? BusTexts::StationNotPolled()
                : bus_.Poll().Schedule().Dead(station.address) ? BusTexts::StationDead()
                                                               : BusTexts::StationLive());
        SetCell(row, LastVerdict,
                figures && figures->verdict ? DescribeVerdict(*figures->verdict) : QString());
        // Microseconds are shown as milliseconds with one decimal: 12345 becomes 12.3.
        SetCell(row, Response,
                figures && figures->responseMicros
                    ? QString::number(static_cast<double>(*figures->responseMicros) / 1000.0, 'f', 1)
                    : QString());
        const StationFigures counts = figures ? figures->counts : StationFigures{};
        SetCell(row, Requests, Count(counts.requests));
        SetCell(row, Good, Count(counts.good));
        SetCell(row, NoReply, Count(counts.noReply));
        SetCell(row, CheckErrors, Count(counts.checkErrors));
        SetCell(row, Exceptions, Count(counts.exceptions));
    }
}

void StationsWindow::SetCell(int row, int column, const QString& text)
{
    QTableWidgetItem* item = table_->item(row, column);
    if (!item) {
        table_->setItem(row, column, new QTableWidgetItem(text));
        return;
    }
    if (item->text() != text)
        item->setText(text);
}

void StationsWindow::OpenTrend(int row)
{
    const QList<StationEntry>& stations = bus_.Poll().Stations();
    // The row comes from the table as last painted, so it is checked against the list as it is
    // now.
    if (row < 0 || row >= stations.size())
        return;
    const StationEntry& station = stations[row];
    // The main station shares the general trend; so does every other row while station polling is
    // not active.
    if (bus_.MainStation() == station.address || !bus_.Poll().Active())
        recording_.OpenTrend();
    else
        recording_.OpenStationTrend(station.address,
                                    BusTexts::StationTrendTitle(station.address, station.name));
}
