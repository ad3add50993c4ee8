/*
 * Draws stored polls as one line per channel over time, with alarm limits and active alarm spans
 * laid over them. The public constructors both hand a list of runs to the private one, which
 * builds the chart and controls and connects their signals last. Nearly every change then ends in
 * Redraw, which picks the time window, gets the lines of each run, sets the axes and refills
 * series that are kept between redraws. PollAdded only schedules that work, so a burst of polls
 * costs one redraw. Opening a file runs a loader whose signals lead either to a second window or
 * to a message, and loader_ is set just while that goes on.
 */
#include "ui/trend/TrendWindow.h"

#include "alarms/AlarmSpans.h"

#include "codec/ReadingText.h"
#include "exchange/ExchangeGate.h"
#include "files/WholeFile.h"
#include "recording/RecordingFile.h"
#include "recording/RecordingLoader.h"
#include "recording/TrendStore.h"
#include "shared/MessageBoxes.h"
#include "texts/RecordingTexts.h"
#include "widgets/SaveFileDialog.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDateTimeAxis>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPen>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Four colours told apart also by the colour-blind and on a grey print.
const std::array<QColor, 4> ChannelColours = {QColor(0, 90, 181), QColor(220, 50, 32), QColor(0, 150, 70),
                                              QColor(150, 80, 0)};
// Milliseconds, in the order of TrendWindow::Span, so a combo index picks its length. Span::All
// has no entry here; SpanMs relies on that.
constexpr std::array<std::int64_t, 3> SpanLengths = {60'000, 600'000, 3'600'000};
constexpr double HighestReading = 655.35;
// Stands in for the plot width while the chart has not been laid out and its plot area is still
// empty.
constexpr int DefaultColumns = 800;
// Spans up to this long show seconds on the time axis.
constexpr std::int64_t SecondsAxisMs = 2 * 3'600'000;

// NoValue has to be caught first, or the marker would be written out as if it were a reading.
QString Volts(std::uint16_t v)
{
    return v == TrendStore::NoValue ? RecordingTexts::NoReading() : ReadingTextWithDot(v);
}

} // namespace

// Only the address of store is kept, so the store has to outlive the window.
TrendWindow::TrendWindow(const TrendStore& store, MessageBoxes& boxes, ExchangeGate& gate, QWidget* parent)
    : TrendWindow(std::vector<const TrendStore*>{&store}, boxes, gate, parent)
{
}

// The lambda collects the run pointers while readings still holds them. Moving the shared_ptr in
// the body afterwards moves the ownership, not the runs, so the pointers in runs_ stay valid for
// as long as recorded_ lives.
TrendWindow::TrendWindow(std::shared_ptr<const RecordedReadings> readings, const QString& fileName,
                         MessageBoxes& boxes, ExchangeGate& gate, QWidget* parent)
    : TrendWindow(
          [&readings] {
              std::vector<const TrendStore*> runs;
              for (const TrendStore& run : readings->runs)
                  runs.push_back(&run);
              return runs;
          }(),
          boxes, gate, parent)
{
    // From here on readings is null, which is why the note below is read through recorded_.
    recorded_ = std::move(readings);
    setObjectName(QStringLiteral("frmRecordedTrend"));
    setWindowTitle(RecordingTexts::RecordedTitle().arg(fileName));
    // A file is drawn whole first; nothing follows it, so there is nothing to pause.
    span_->setCurrentIndex(static_cast<int>(Span::All));
    pause_->hide();
    if (recorded_->note) {
        note_->setText(*recorded_->note);
        note_->show();
    }
}

// Defined here because the header only forward-declares RecordingLoader, and unique_ptr needs the
// whole type to delete it.
TrendWindow::~TrendWindow() = default;

// Members are initialised in the order of their declaration, so chart_ has to stay declared before
// view_, which is built from it. The view takes over the chart, and the chart its axes and series.
TrendWindow::TrendWindow(std::vector<const TrendStore*> runs, MessageBoxes& boxes, ExchangeGate& gate,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), runs_(std::move(runs)), boxes_(boxes), gate_(gate), chart_(new QChart),
      view_(new QChartView(chart_, this)), timeAxis_(new QDateTimeAxis), valueAxis_(new QValueAxis),
      span_(new QComboBox(this)), autoScale_(new QCheckBox(RecordingTexts::AutoScale(), this)),
      scaleFrom_(new QDoubleSpinBox(this)), scaleTo_(new QDoubleSpinBox(this)),
      pause_(new QPushButton(RecordingTexts::Pause(), this)), save_(new QPushButton(RecordingTexts::SavePicture(), this)),
      open_(new QPushButton(RecordingTexts::OpenRecording(), this)), loading_(new QProgressBar(this)),
      pointer_(new QLabel(RecordingTexts::PointerNothing(), this)), note_(new QLabel(this)), redraw_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmTrend"));
    setWindowTitle(RecordingTexts::TrendTitle());
    resize(900, 560);

    timeAxis_->setTitleText(RecordingTexts::TimeAxis());
    timeAxis_->setTickCount(7);
    valueAxis_->setTitleText(RecordingTexts::ValueAxis());
    valueAxis_->setLabelFormat(QStringLiteral("%.2f"));
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);
    // The axes are already in the chart at this point; a series can be attached to an axis only
    // when both belong to the same chart.
    for (std::size_t k = 0; k < series_.size(); ++k) {
        auto* line = new QLineSeries;
        line->setName(RecordingTexts::ChannelNames()[static_cast<qsizetype>(k)]);
        // A one-pixel cosmetic pen takes the raster engine's fast path; the default 2 px pen costs
        // several times as much a repaint with thousands of points.
        QPen pen(ChannelColours[k]);
        pen.setWidth(1);
        pen.setCosmetic(true);
        line->setPen(pen);
        chart_->addSeries(line);
        line->attachAxis(timeAxis_);
        line->attachAxis(valueAxis_);
        series_[k] = line;
        // The same line is also the first piece, so Redraw and Lines can treat it like the later
        // ones.
        pieces_[k].append(line);
    }
    chart_->legend()->setAlignment(Qt::AlignTop);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    view_->setObjectName(QStringLiteral("chartTrend"));
    view_->setRenderHint(QPainter::Antialiasing, false);
    // Without tracking, moves would arrive only with a button held down. The filter sits on the
    // viewport because that is the widget of a graphics view that gets the mouse events.
    view_->setMouseTracking(true);
    view_->viewport()->setMouseTracking(true);
    view_->viewport()->installEventFilter(this);

    span_->setObjectName(QStringLiteral("cboSpan"));
    span_->addItems(RecordingTexts::SpanNames());
    span_->setCurrentIndex(static_cast<int>(Span::TenMinutes));
    autoScale_->setObjectName(QStringLiteral("chkAutoScale"));
    autoScale_->setChecked(true);
    // Disabled to match the ticked auto scale box; ScaleChanged switches them from then on.
    for (QDoubleSpinBox* box : {scaleFrom_, scaleTo_}) {
        box->setRange(0.0, HighestReading);
        box->setDecimals(2);
        box->setSingleStep(1.0);
        box->setEnabled(false);
    }
    scaleFrom_->setObjectName(QStringLiteral("txtScaleFrom"));
    scaleTo_->setObjectName(QStringLiteral("txtScaleTo"));
    scaleTo_->setValue(100.0);
    pause_->setObjectName(QStringLiteral("cmdPause"));
    pause_->setCheckable(true);
    save_->setObjectName(QStringLiteral("cmdSavePicture"));
    pointer_->setObjectName(QStringLiteral("lblPointer"));
    pointer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    open_->setObjectName(QStringLiteral("cmdOpenRecording"));
    open_->setToolTip(RecordingTexts::OpenRecordingTip());
    loading_->setObjectName(QStringLiteral("barLoading"));
    // The loader's progress goes straight into setValue, so it counts in thousandths of the bar.
    loading_->setRange(0, 1000);
    loading_->hide();
    note_->setObjectName(QStringLiteral("lblNote"));
    note_->setWordWrap(true);
    note_->hide();

    auto* spanCaption = new QLabel(RecordingTexts::SpanCaption(), this);
    spanCaption->setBuddy(span_);
    auto* fromCaption = new QLabel(RecordingTexts::ScaleFrom(), this);
    fromCaption->setBuddy(scaleFrom_);
    auto* toCaption = new QLabel(RecordingTexts::ScaleTo(), this);
    toCaption->setBuddy(scaleTo_);
    auto* controls = new QHBoxLayout;
    controls->addWidget(spanCaption);
    controls->addWidget(span_);
    controls->addSpacing(12);
    controls->addWidget(autoScale_);
    controls->addWidget(fromCaption);
    controls->addWidget(scaleFrom_);
    controls->addWidget(toCaption);
    controls->addWidget(scaleTo_);
    controls->addStretch(1);
    controls->addWidget(loading_);
    controls->addWidget(open_);
    controls->addWidget(pause_);
    controls->addWidget(save_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(view_, 1);
    layout->addWidget(note_);
    layout->addWidget(pointer_);

    // Connected only after the initial values are set: the setters above would otherwise each set
    // off a redraw of a half-built window.
    redraw_->setSingleShot(true);
    connect(redraw_, &QTimer::timeout, this, &TrendWindow::Redraw);
    connect(span_, &QComboBox::currentIndexChanged, this, &TrendWindow::Redraw);
    connect(autoScale_, &QCheckBox::toggled, this, &TrendWindow::ScaleChanged);
    connect(scaleFrom_, &QDoubleSpinBox::valueChanged, this, &TrendWindow::ScaleChanged);
    connect(scaleTo_, &QDoubleSpinBox::valueChanged, this, &TrendWindow::ScaleChanged);
    connect(pause_, &QPushButton::toggled, this, &TrendWindow::SetPaused);
    // The click only asks the gate; the dialog opens when the gate calls back, which may be later
    // than the click.
    connect(save_, &QPushButton::clicked, this,
            [this] { gate_.WhenFree(QStringLiteral("cmdSavePicture"), [this] { SaveClicked(); }); });
    connect(open_, &QPushButton::clicked, this,
            [this] { gate_.WhenFree(QStringLiteral("cmdOpenRecording"), [this] { OpenClicked(); }); });
}

// A redraw lays out and paints the whole chart; following every poll of a
// fast cycle would cost more than the poll itself.
void TrendWindow::PollAdded()
{
    // Nothing is lost by returning: showEvent redraws a window that was hidden, SetPaused redraws
    // on resuming, and a timer already running will draw this poll too.
    if (!isVisible() || Paused() || redraw_->isActive())
        return;
    // Waits out the rest of the interval since the last redraw: 500 ms after it the timer gets
    // 1500 ms, 3000 ms after it 0, which means the next turn of the event loop. A window never
    // drawn counts as due.
    const qint64 since = lastRedraw_.isValid() ? lastRedraw_.elapsed() : FollowEveryMs;
    redraw_->start(static_cast<int>(std::max<qint64>(0, FollowEveryMs - since)));
}

void TrendWindow::SetSpan(Span span)
{
    // The combo box signals only a real change, so choosing the current span again draws nothing.
    span_->setCurrentIndex(static_cast<int>(span));
}

void TrendWindow::SetPaused(bool paused)
{
    // The button itself holds the paused state. When it differs, setChecked emits toggled, the
    // nested call does the work below, and this outer call must return so that it is not done
    // twice.
    if (pause_->isChecked() != paused) {
        pause_->setChecked(paused); // comes back here through toggled
        return;
    }
    pause_->setText(paused ? RecordingTexts::Resume() : RecordingTexts::Pause());
    pause_->setToolTip(paused ? RecordingTexts::PausedNote() : QString());
    // Redraw uses this as the right edge while paused, so polls arriving later do not move the
    // picture. NewestMs has no meaningful answer without polls, hence the check.
    pausedAt_ = Empty() ? 0 : NewestMs();
    Redraw();
}

bool TrendWindow::Paused() const
{
    return pause_->isChecked();
}

std::int64_t TrendWindow::SpanMs() const
{
    const int index = span_->currentIndex();
    // Covers both Span::All, whose index 3 lies past the array, and -1 for no selection. Redraw
    // compares with this maximum to recognise an unlimited span.
    if (index < 0 || index >= static_cast<int>(SpanLengths.size()))
        return std::numeric_limits<std::int64_t>::max();
    return SpanLengths[static_cast<std::size_t>(index)];
}

void TrendWindow::Redraw()
{
    // This redraw covers whatever the timer was waiting to draw, and PollAdded measures its next
    // wait from here.
    redraw_->stop();
    lastRedraw_.start();
    // Must come before NewestMs and OldestMs, which return only their extreme start values when
    // there are no polls. The axes show the last minute instead.
    if (Empty()) {
        for (const QList<QLineSeries*>& lines : pieces_) {
            for (QLineSeries* line : lines)
                line->clear();
        }
        const QDateTime now = QDateTime::currentDateTime();
        timeAxis_->setRange(now.addSecs(-60), now);
        timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
        valueAxis_->setRange(autoScale_->isChecked() ? 0.0 : scaleFrom_->value(),
                             autoScale_->isChecked() ? 100.0 : scaleTo_->value());
        return;
    }
    const std::int64_t to = Paused() ? pausedAt_ : NewestMs();
    const std::int64_t span = SpanMs();
    const std::int64_t oldest = OldestMs();
    // The unlimited span is a marker and is not subtracted; the drawing starts at the oldest poll
    // instead.
    std::int64_t from = span == std::numeric_limits<std::int64_t>::max() ? oldest : to - span;
    // Keeps the time axis at least one second wide. A single poll at 5000 with the whole span
    // chosen would give 5000 to 5000; it becomes 4000 to 5000.
    if (to - from < 1000)
        from = to - 1000;
    // One column per pixel of plot width, and at least one, is the resolution asked of TrendLines.
    const int columns = chart_->plotArea().isEmpty() ? DefaultColumns
                                                      : std::max(1, static_cast<int>(chart_->plotArea().width()));
    // Started crossed over on purpose: if no point and no limit narrows them, low stays above high
    // and ValueRange knows that there is nothing to fit.
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    std::array<QList<QList<QPointF>>, 4> lines;
    for (std::size_t k = 0; k < series_.size(); ++k) {
        // Each run is turned into lines on its own, so no line joins the last poll of one run to
        // the first of the next.
        for (const TrendStore* run : runs_)
            lines[k] += TrendLines(*run, static_cast<int>(k), from, to, columns);
        for (const QList<QPointF>& line : lines[k]) {
            for (const QPointF& p : line) {
                low = std::min(low, p.y());
                high = std::max(high, p.y());
            }
        }
    }
    // Every change of an axis lays out each series anew: the old lines go
    // first, the axes are set, and only then each new line is laid out once.
    for (const QList<QLineSeries*>& pieces : pieces_) {
        for (QLineSeries* line : pieces) {
            if (line->count() > 0)
                line->clear();
        }
    }
    // An axis told what it already has still lays the chart out again.
    const QString format = to - from <= SecondsAxisMs ? QStringLiteral("HH:mm:ss") : QStringLiteral("MM-dd HH:mm");
    if (timeAxis_->format() != format)
        timeAxis_->setFormat(format);
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(from), QDateTime::fromMSecsSinceEpoch(to));
    // Limits are kept in hundredths, so 8050 is drawn at 80.5. They take part in the range so that
    // auto scale keeps their lines in view even when the readings stay far below.
    if (alarms_) {
        for (const AlarmLimitLine& limit : alarms_->Limits()) {
            low = std::min(low, limit.limit / 100.0);
            high = std::max(high, limit.limit / 100.0);
        }
    }
    const auto [bottom, top] = ValueRange(low, high);
    if (valueAxis_->min() != bottom || valueAxis_->max() != top)
        valueAxis_->setRange(bottom, top);
    // Needs the final value range, since a shade reaches from the bottom of the plot to its top.
    DrawAlarms(from, to, bottom, top);
    for (std::size_t k = 0; k < series_.size(); ++k) {
        // Pieces beyond the lines of this redraw were emptied above and simply stay empty until
        // they are needed again.
        for (qsizetype i = 0; i < lines[k].size(); ++i) {
            QLineSeries* line = Piece(k, i);
            // A reading between two gaps is no line: it shows as a dot.
            const bool alone = lines[k][i].size() == 1;
            if (line->pointsVisible() != alone)
                line->setPointsVisible(alone);
            line->replace(lines[k][i]);
        }
    }
}

// Returns the channel's line at index, making lines up to it when there are too few. The list
// never shrinks: series are reused from redraw to redraw instead of being added and removed as
// gaps come and go.
QLineSeries* TrendWindow::Piece(std::size_t channel, qsizetype index)
{
    QList<QLineSeries*>& pieces = pieces_[channel];
    while (pieces.size() <= index) {
        auto* line = new QLineSeries;
        line->setPen(series_[channel]->pen());
        line->setMarkerSize(4.0);
        chart_->addSeries(line);
        line->attachAxis(timeAxis_);
        line->attachAxis(valueAxis_);
        // A marker exists only once the series is in the chart. Left visible, each gap would add
        // another entry for the same channel to the legend.
        for (QLegendMarker* marker : chart_->legend()->markers(line))
            marker->setVisible(false);
        pieces.append(line);
    }
    return pieces[index];
}

// The pointer is kept and read at every redraw, so alarms has to outlive the window or be replaced
// by a null pointer first.
void TrendWindow::SetAlarms(const AlarmSpans* alarms)
{
    alarms_ = alarms;
    Redraw();
}

QList<QAreaSeries*> TrendWindow::Shades() const
{
    QList<QAreaSeries*> shown;
    for (QAreaSeries* shade : shades_) {
        // DrawAlarms fills and clears the upper and lower line together, so looking at the upper
        // one is enough to tell a shade in use from a spare one.
        if (shade->upperSeries()->count() > 0)
            shown << shade;
    }
    return shown;
}

// Brings two sets of series up to date: limitLines_ is kept exactly as long as the list of limits,
// while shades_ only grows and its spare members are emptied. With no alarms set, both end up
// showing nothing.
void TrendWindow::DrawAlarms(std::int64_t from, std::int64_t to, double bottom, double top)
{
    // Adds a series to the chart and both axes but keeps it out of the legend. The adding comes
    // first, because the axes and the legend markers depend on it.
    const auto hide = [this](QAbstractSeries* series) {
        chart_->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(valueAxis_);
        for (QLegendMarker* marker : chart_->legend()->markers(series))
            marker->setVisible(false);
    };
    const QList<AlarmLimitLine> limits = alarms_ ? alarms_->Limits() : QList<AlarmLimitLine>();
    while (limitLines_.size() > limits.size()) {
        QLineSeries* line = limitLines_.takeLast();
        // Removing a series hands its ownership back to the caller, so it has to be deleted here.
        chart_->removeSeries(line); // a series still in a chart must not be deleted
        delete line;
    }
    for (qsizetype i = 0; i < limits.size(); ++i) {
        // Alarm channels count from 1, the colours from 0.
        const std::size_t channel = std::size_t(limits[i].channel - 1);
        // The index rises by one each turn, so the list is at most one line short and a single
        // append is enough.
        if (i == limitLines_.size()) {
            auto* line = new QLineSeries;
            limitLines_ << line;
            hide(line);
        }
        QPen pen(ChannelColours[channel]);
        pen.setStyle(Qt::DashLine);
        pen.setCosmetic(true);
        limitLines_[i]->setPen(pen);
        const double v = limits[i].limit / 100.0;
        limitLines_[i]->replace({QPointF(double(from), v), QPointF(double(to), v)});
    }
    std::vector<const AlarmSpan*> inView;
    if (alarms_) {
        const std::deque<AlarmSpan>& spans = alarms_->Spans();
        // Walks from the back and stops at MaxShades, so a long alarm history costs no more series
        // than that. The pointers collected are used only within this call.
        for (auto span = spans.rbegin(); span != spans.rend() && inView.size() < std::size_t(MaxShades); ++span) {
            // A span without an end is still active and is taken to last until the right edge.
            // With 1000 to 5000 drawn, a span from 500 to 1200 counts as in view, one from 100 to
            // 900 does not.
            if (span->fromMs <= to && span->toMs.value_or(to) >= from)
                inView.push_back(&*span);
        }
    }
    for (std::size_t i = 0; i < inView.size(); ++i) {
        if (i == std::size_t(shades_.size())) {
            auto* shade = new QAreaSeries;
            // An area series does not own its two lines; making it their parent lets them be
            // deleted along with it.
            shade->setUpperSeries(new QLineSeries(shade));
            shade->setLowerSeries(new QLineSeries(shade));
            shade->setPen(Qt::NoPen);
            shades_ << shade;
            hide(shade);
        }
        const AlarmSpan& span = *inView[i];
        QColor colour = ChannelColours[std::size_t(span.channel - 1)];
        // Mostly transparent, so the lines and overlapping spans of other channels still show
        // through.
        colour.setAlpha(40);
        shades_[qsizetype(i)]->setBrush(colour);
        // Cut to the drawn time: with 1000 to 5000 in view, an active span that began at 500 is
        // shaded from 1000 to 5000.
        const double start = double(std::max(span.fromMs, from));
        const double end = double(std::min(span.toMs.value_or(to), to));
        shades_[qsizetype(i)]->upperSeries()->replace({QPointF(start, top), QPointF(end, top)});
        shades_[qsizetype(i)]->lowerSeries()->replace({QPointF(start, bottom), QPointF(end, bottom)});
    }
    for (qsizetype i = qsizetype(inView.size()); i < shades_.size(); ++i) {
        // Shades already empty are left alone, as clearing them would change nothing in the
        // picture.
        if (shades_[i]->upperSeries()->count() > 0) {
            shades_[i]->upperSeries()->clear();
            shades_[i]->lowerSeries()->clear();
        }
    }
}

// The channel counts from 0. Emptied pieces are left out, so the result can be shorter than the
// list of series.
QList<QList<QPointF>> TrendWindow::Lines(int channel) const
{
    QList<QList<QPointF>> lines;
    for (const QLineSeries* line : pieces_[static_cast<std::size_t>(channel)]) {
        if (line->count() > 0)
            lines.append(line->points());
    }
    return lines;
}

bool TrendWindow::Empty() const
{
    // Also true when there are no runs at all, as all_of holds for an empty range.
    return std::all_of(runs_.begin(), runs_.end(), [](const TrendStore* run) { return run->Empty(); });
}

// Compares all runs that hold polls, so their order does not matter. With none it returns the
// lowest value there is; callers test Empty first.
std::int64_t TrendWindow::NewestMs() const
{
    std::int64_t newest = std::numeric_limits<std::int64_t>::lowest();
    for (const TrendStore* run : runs_) {
        if (!run->Empty())
            newest = std::max(newest, run->Newest().ms);
    }
    return newest;
}

// Mirrors NewestMs, with the highest value as the answer when there are no polls.
std::int64_t TrendWindow::OldestMs() const
{
    std::int64_t oldest = std::numeric_limits<std::int64_t>::max();
    for (const TrendStore* run : runs_) {
        if (!run->Empty())
            oldest = std::min(oldest, run->Oldest().ms);
    }
    return oldest;
}

// Takes the nearest poll of each run and keeps the closest of them, or null if no run has one. The
// result points at a poll inside a run, so use it at once rather than storing it.
const TrendPoint* TrendWindow::Nearest(std::int64_t ms) const
{
    const TrendPoint* nearest = nullptr;
    for (const TrendStore* run : runs_) {
        const std::optional<std::size_t> i = run->Nearest(ms);
        // The strict comparison lets the earlier run win a tie: for 1000, a poll at 900 in the
        // first run beats one at 1100 in the second.
        if (i && (!nearest || std::llabs(run->At(*i).ms - ms) < std::llabs(nearest->ms - ms)))
            nearest = &run->At(*i);
    }
    return nearest;
}

// Fixed: the operator's bounds. Auto: the drawn values with a margin, on a
// grid of a tenth of their spread, so that a slow drift leaves the axis
// (and its labels) alone for most redraws.
std::pair<double, double> TrendWindow::ValueRange(double low, double high) const
{
    // The top is held at least 0.01, the finest step of the boxes, above the bottom, so the axis
    // never turns over or collapses: 50 to 20 becomes 50 to 50.01.
    if (!autoScale_->isChecked())
        return {scaleFrom_->value(), std::max(scaleTo_->value(), scaleFrom_->value() + 0.01)};
    if (low > high)
        return {0.0, 100.0};
    // The floor of 0.5 gives a flat line some height and keeps the logarithm away from zero.
    // Readings from 20 to 70 have a spread of 50, a tenth of it is 5, and the step is the power of
    // ten at or below that, 1. The margin of 2.5 then leads from 17.5 and 72.5 to an axis from 17
    // to 73. The bottom is never below 0.
    const double spread = std::max(0.5, high - low);
    const double step = std::pow(10.0, std::floor(std::log10(spread / 10.0)));
    const double margin = spread * 0.05;
    return {std::max(0.0, std::floor((low - margin) / step) * step), std::ceil((high + margin) / step) * step};
}

// Serves the tick box and both value boxes; when only a value changed, enabling the boxes again
// has no effect and just the redraw counts.
void TrendWindow::ScaleChanged()
{
    const bool fixed = !autoScale_->isChecked();
    scaleFrom_->setEnabled(fixed);
    scaleTo_->setEnabled(fixed);
    Redraw();
}

// The picture is encoded in memory before the file is touched, so a failed encoding leaves the
// path alone. reason starts as that failure and is replaced by the outcome of the writing; empty
// means success.
bool TrendWindow::SavePicture(const QString& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    std::optional<QString> reason = RecordingTexts::PictureNotEncoded();
    if (view_->grab().save(&buffer, "PNG")) {
        const std::optional<FileFault> fault = WriteWholeFile(path, png);
        reason = fault ? std::optional(fault->Reason()) : std::nullopt;
    }
    if (!reason)
        return true;
    boxes_.Show(RecordingTexts::SaveFailed().arg(QDir::toNativeSeparators(path), *reason), RecordingTexts::TrendTitle(),
                MessageIcon::Warning);
    return false;
}

void TrendWindow::SaveClicked()
{
    const QString name =
        QStringLiteral("trend-%1.png").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString path = AskSaveFileName(this, RecordingTexts::SaveDialogTitle(), name, RecordingTexts::SaveFilter());
    if (path.isEmpty())
        return;
    // The picture is PNG whatever name was typed: chart.PNG stays as it is, chart.jpg becomes
    // chart.jpg.png.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    SavePicture(path);
}

QString TrendWindow::PointerText() const
{
    return pointer_->text();
}

void TrendWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // PollAdded skips a hidden window, so whatever came meanwhile is drawn now.
    Redraw();
}

bool TrendWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && event->type() == QEvent::MouseMove)
        ShowPointer(static_cast<QMouseEvent*>(event)->position().toPoint());
    // The move is only watched, not consumed, so the chart view still handles it as usual.
    return QWidget::eventFilter(watched, event);
}

void TrendWindow::ShowPointer(const QPoint& viewportPos)
{
    // The position passes from viewport to scene to chart before it can be turned into a value.
    // There x is milliseconds since the epoch, as the time axis counts.
    const QPointF scenePos = view_->mapToScene(viewportPos);
    const QPointF chartPos = chart_->mapFromScene(scenePos);
    if (!chart_->plotArea().contains(chartPos)) {
        pointer_->setText(RecordingTexts::PointerNothing());
        return;
    }
    // All channels share both axes, so one series will do for the conversion; the first is never
    // removed from the chart.
    const QPointF value = chart_->mapToValue(chartPos, series_[0]);
    const auto ms = static_cast<std::int64_t>(value.x());
    const TrendPoint* nearest = Nearest(ms);
    // Without this check, a position just off the axis range would still be answered with the
    // nearest poll.
    if (!nearest || ms < timeAxis_->min().toMSecsSinceEpoch() || ms > timeAxis_->max().toMSecsSinceEpoch()) {
        pointer_->setText(RecordingTexts::PointerNothing());
        return;
    }
    QStringList channels;
    for (std::size_t k = 0; k < nearest->values.size(); ++k)
        channels << RecordingTexts::ChannelNames()[static_cast<qsizetype>(k)] + QLatin1Char(' ') + Volts(nearest->values[k]);
    // Both texts go in with one call, so a percent sign in the first could not be taken for a
    // place marker.
    pointer_->setText(RecordingTexts::PointerValues().arg(
        QDateTime::fromMSecsSinceEpoch(nearest->ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
        channels.join(QStringLiteral("  "))));
}

QString TrendWindow::NoteText() const
{
    return note_->text();
}

void TrendWindow::SetRecordsFolder(const QString& folder)
{
    // Also handed on to the windows that Loaded opens, so their open dialogs start in the same
    // place.
    recordsFolder_ = folder;
}

bool TrendWindow::Loading() const
{
    return loader_ != nullptr;
}

void TrendWindow::OpenClicked()
{
    // The click may have waited at the gate, and a load may have begun since. OpenRecording checks
    // again because the dialog runs an event loop of its own.
    if (loader_)
        return;
    const QString path = AskOpenFileName(this, RecordingTexts::OpenDialogTitle(), recordsFolder_, RecordingTexts::OpenFilter());
    if (!path.isEmpty())
        OpenRecording(path);
}

void TrendWindow::OpenRecording(const QString& path)
{
    if (loader_)
        return;
    loader_ = std::make_unique<RecordingLoader>(path);
    loading_->setValue(0);
    // The file name is filled in here, while %p is left for the progress bar to replace with the
    // percentage.
    loading_->setFormat(RecordingTexts::Loading().arg(QFileInfo(path).fileName()) + QStringLiteral(" %p%"));
    loading_->show();
    open_->setEnabled(false);
    connect(loader_.get(), &RecordingLoader::progress, loading_, &QProgressBar::setValue);
    connect(loader_.get(), &RecordingLoader::loaded, this, &TrendWindow::Loaded);
    connect(loader_.get(), &RecordingLoader::failed, this, [this](const QString& problem) {
        // The path has to be read before LoadEnded, which empties loader_. The message is captured
        // by value because the box may open long after this handler has returned.
        const QString message = RecordingTexts::NotARecording().arg(QFileInfo(loader_->Path()).fileName(), problem);
        LoadEnded();
        // The reading ends whenever it ends, maybe in a poll's wait: the box waits until no exchange runs.
        gate_.WhenFree(QString(), [window = QPointer<TrendWindow>(this), message] {
            // The window may have been closed and deleted while the message waited at the gate;
            // the QPointer is then null.
            if (window)
                window->boxes_.Show(message, RecordingTexts::TrendTitle(), MessageIcon::Warning);
        });
    });
    // Started only after the connections are made, so no signal can be missed.
    loader_->Start();
}

void TrendWindow::Loaded(const std::shared_ptr<const RecordedReadings>& readings)
{
    // Taken before LoadEnded, after which loader_ is null.
    const QString name = QFileInfo(loader_->Path()).fileName();
    LoadEnded();
    // Beside this window, with the same owner: it lives until it is closed or the console ends.
    auto* window = new TrendWindow(readings, name, boxes_, gate_, parentWidget());
    // Nobody keeps a pointer to delete later, so closing must free the window. Its share of the
    // readings goes with it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetRecordsFolder(recordsFolder_);
    window->show();
    window->raise();
    window->activateWindow();
    emit recordingOpened(window);
}

// The loader is let go from the event loop: this runs inside one of its signals.
void TrendWindow::LoadEnded()
{
    // release makes loader_ null at once, so Loading turns false and another file can be opened,
    // while the object itself lives until its signal has returned.
    loader_.release()->deleteLater();
    loading_->hide();
    open_->setEnabled(true);
}
