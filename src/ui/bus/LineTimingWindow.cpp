/*
 * Works out how fast the line could poll at its present settings and sets that beside the rate
 * achieved. The constructor lays out one label per caption and a table of stations; Show then
 * recomputes everything from the port, the bus figures and the adapter's latency timer. Show runs
 * directly when the window appears, and through a short timer when FiguresChanged reports news.
 * Times are kept in whole microseconds and turned into milliseconds for display.
 */
#include "ui/bus/LineTimingWindow.h"

#include "bus/LatencyTimer.h"
#include "bus/LineFloor.h"
#include "codec/Frames.h"
#include "texts/AccessTexts.h"
#include "texts/BusTexts.h"
#include "texts/TransportTexts.h"
#include "transport/SerialComponent.h"
#include "ui/bus/BusView.h"
#include "widgets/ColumnsToContents.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int RequestCharacters = 8; // every read request

double Ms(std::int64_t micros)
{
    return static_cast<double>(micros) / 1000.0;
}

// "8E1" of a line settings text.
QString FormatOf(const LineSettings& line)
{
    // A parity that matches none of the four tests is shown as S; the stop bits below fall through
    // to 2 in the same way.
    const QChar parity = line.parity == QSerialPort::NoParity     ? u'N'
                         : line.parity == QSerialPort::EvenParity ? u'E'
                         : line.parity == QSerialPort::OddParity  ? u'O'
                         : line.parity == QSerialPort::MarkParity ? u'M'
                                                                  : u'S';
    const QString stops = line.stopBits == QSerialPort::OneStop          ? QStringLiteral("1")
                          : line.stopBits == QSerialPort::OneAndHalfStop ? QStringLiteral("1.5")
                                                                         : QStringLiteral("2");
    return QString::number(static_cast<int>(line.dataBits)) + parity + stops;
}

} // namespace

LineTimingWindow::LineTimingWindow(const BusView& bus, SerialComponent& port, std::function<QString()> device,
                                   QString sysRoot, QWidget* parent)
    : QWidget(parent, Qt::Window), bus_(bus), port_(port), device_(std::move(device)),
      sysRoot_(std::move(sysRoot)), table_(new QTableWidget(this))
{
    setObjectName(QStringLiteral("LineTimingWindow"));
    setWindowTitle(BusTexts::LineTimingTitle());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Each caption is also the key by which Figure and Show find its label, so the captions must
    // differ from one another, and one that Show sets must be in this list to appear.
    for (const QString& caption :
         {BusTexts::FormatCaption(), BusTexts::RequestCaption(), BusTexts::ReplyCaption(),
          BusTexts::GapCaption(), BusTexts::FloorCaption(), BusTexts::HighestCaption(),
          BusTexts::AchievedCaption(), BusTexts::AdapterCaption(), BusTexts::EchoCaption(),
          BusTexts::FarEndCaption()})
        form->addRow(caption, AddFigure(caption));
    table_->setObjectName(QStringLiteral("tblTurnaround"));
    table_->setAccessibleName(AccessTexts::TurnaroundTable());
    table_->setColumnCount(static_cast<int>(BusTexts::TimingColumns().size()));
    table_->setHorizontalHeaderLabels(BusTexts::TimingColumns());
    SizeColumnsToContents(table_);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(table_);
    resize(640, 480);
}

void LineTimingWindow::FiguresChanged()
{
    // shown_ means that a refresh is already due. Further changes within the 250 ms join it, so a
    // burst of exchanges costs one recomputation. A hidden window schedules nothing, since
    // showEvent brings it up to date.
    if (shown_ || !isVisible())
        return;
    shown_ = true;
    // With this as the timer's context, the call is dropped if the window is destroyed before the
    // time is up.
    QTimer::singleShot(250, this, [this] { Show(); });
}

QString LineTimingWindow::Figure(const QString& caption) const
{
    for (const auto& [name, label] : figures_) {
        if (name == caption)
            return label->text();
    }
    return {};
}

void LineTimingWindow::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the event, without waiting for the timer.
    Show();
    QWidget::showEvent(event);
}

QLabel* LineTimingWindow::AddFigure(const QString& caption)
{
    auto* label = new QLabel(this);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figures_.append({caption, label});
    return label;
}

void LineTimingWindow::Show()
{
    // Cleared on entry, so that a change reported from now on can schedule the next refresh.
    shown_ = false;
    const auto set = [this](const QString& caption, const QString& text) {
        for (const auto& [name, label] : figures_) {
            if (name == caption && label->text() != text)
                label->setText(text);
        }
    };
    // Settings that cannot be parsed give way to a default LineSettings, so the window still has
    // figures to show.
    const LineSettings line = ParseLineSettings(port_.Settings()).value_or(LineSettings{});
    // The reply's length is that of the last poll of any station: all read the same registers.
    int replyCharacters = ReadReplyLength(4);
    // The last entry in the container with a positive length wins. With none, the length from
    // ReadReplyLength(4) stands.
    for (const auto& [address, station] : bus_.Figures().Stations()) {
        if (station.replyCharacters > 0)
            replyCharacters = station.replyCharacters;
    }
    // A turnaround of 0 leaves the time of the wire alone, for the request, reply and gap figures;
    // the stations' own turnarounds are added row by row below.
    const PollFloor wire = FloorOf(line, RequestCharacters, replyCharacters, 0);
    set(BusTexts::FormatCaption(),
        BusTexts::LineFormat(line.baudRate, FormatOf(line), wire.bitsPerCharacter, Ms(wire.characterMicros)));
    set(BusTexts::RequestCaption(), BusTexts::Characters(wire.requestCharacters, Ms(wire.requestMicros)));
    set(BusTexts::ReplyCaption(), BusTexts::Characters(wire.replyCharacters, Ms(wire.replyMicros)));
    set(BusTexts::GapCaption(), BusTexts::GapText(Ms(wire.gapMicros), line.baudRate > 19200));

    // The stations a round reads: those of stations.set, or the main one alone.
    QList<StationEntry> stations = bus_.Poll().Stations();
    // A list of two or more is kept as it is. A list of one gives way to the main station if the
    // addresses differ: with 5 listed and 7 polled by the main window, the table shows 7. With an
    // empty list and no main station yet, the table stays empty.
    if (stations.size() <= 1 && bus_.MainStation() &&
        (stations.isEmpty() || stations[0].address != *bus_.MainStation()))
        stations = {{*bus_.MainStation(), QString(), 0}};
    table_->setRowCount(static_cast<int>(stations.size()));
    std::int64_t round = 0;
    for (int row = 0; row < stations.size(); ++row) {
        // Of may return null, and a station may have no turnaround yet. Such a station counts with
        // a turnaround of 0, so its floor, and the round's, come out lower than they will once it
        // is measured.
        const BusFigures::Station* figures = bus_.Figures().Of(stations[row].address);
        const bool measured = figures && figures->turnaroundMicros;
        const std::int64_t turnaround = measured ? *figures->turnaroundMicros : 0;
        const PollFloor floor = FloorOf(line, RequestCharacters, replyCharacters, turnaround);
        round += floor.TotalMicros();
        const QStringList cells = {QString::number(stations[row].address), stations[row].name,
                                   measured ? QString::number(Ms(turnaround), 'f', 2)
                                            : BusTexts::NotMeasured(),
                                   QString::number(Ms(floor.TotalMicros()), 'f', 2)};
        for (int column = 0; column < cells.size(); ++column) {
            // Cells from an earlier refresh are reused; a row that setRowCount has just added has
            // no items yet, so they are created here.
            QTableWidgetItem* item = table_->item(row, column);
            if (!item)
                table_->setItem(row, column, new QTableWidgetItem(cells[column]));
            else if (item->text() != cells[column])
                item->setText(cells[column]);
        }
    }
    // The highest rate is the number of polls in a round over the round's time: 3 stations taking
    // 60000 µs together give 1e6 * 3 / 60000 = 50 polls per second. Without stations the division
    // has nothing to work on, and the rate of the bare wire is shown.
    const int count = static_cast<int>(stations.size());
    set(BusTexts::FloorCaption(), count > 0 ? BusTexts::RoundFloor(Ms(round), count) : QString());
    set(BusTexts::HighestCaption(), count > 0 && round > 0
                                        ? BusTexts::PollsPerSecond(1e6 * count / static_cast<double>(round))
                                        : BusTexts::PollsPerSecond(wire.PollsPerSecond()));
    const std::optional<double> achieved = bus_.Figures().PollsPerSecond();
    set(BusTexts::AchievedCaption(), achieved ? BusTexts::PollsPerSecond(*achieved) : BusTexts::NoRateYet());

    set(BusTexts::EchoCaption(), port_.Echoing() ? TransportTexts::LineEchoes() : BusTexts::NoEcho());
    const QString farEnd = port_.LineNote();
    set(BusTexts::FarEndCaption(), farEnd.isEmpty() ? BusTexts::FarEndFine() : farEnd);

    // device_ may be an empty function, which must not be called. The adapter's figure comes last
    // because the return below ends the refresh; a figure set after it would go stale while the
    // port is closed.
    const QString device = device_ ? device_() : QString();
    if (!port_.PortOpen() || device.isEmpty()) {
        set(BusTexts::AdapterCaption(), BusTexts::TimingPortClosed());
        return;
    }
    // The order of the tests matters: a read problem is reported first, then a missing value means
    // no adapter, and only after that may ms be dereferenced. A value equal to SlowLatencyTimerMs
    // already counts as slow.
    const LatencyTimer latency = ReadLatencyTimer(sysRoot_, device);
    if (latency.problem)
        set(BusTexts::AdapterCaption(), BusTexts::LatencyUnreadable(latency.file, *latency.problem));
    else if (!latency.ms)
        set(BusTexts::AdapterCaption(), BusTexts::NoAdapter());
    else if (*latency.ms >= SlowLatencyTimerMs)
        set(BusTexts::AdapterCaption(),
            BusTexts::LatencySlow(*latency.ms, ExchangesCappedByLatency(*latency.ms), latency.file));
    else
        set(BusTexts::AdapterCaption(), BusTexts::LatencyFine(*latency.ms));
}
