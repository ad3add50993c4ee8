/*
 * Turns clicks on two buttons into two windows, each built on its first opening and reused after
 * that. Each window is handed this object to read from, so both show the figures of the same
 * StationRound. When the round changes, Changed passes it on, and each window's FiguresChanged is
 * connected to that signal as the window is built.
 */
#include "ui/bus/BusControls.h"

#include "texts/BusTexts.h"
#include "transport/SerialComponent.h"
#include "ui/bus/LineTimingWindow.h"
#include "ui/bus/StationsWindow.h"
#include "ui/recording/RecordingControls.h"

#include <QPushButton>

BusControls::BusControls(StationRound& round, SerialComponent& port, RecordingControls& recording,
                         std::function<QString()> device, QWidget* window, QString sysRoot)
    : round_(round), port_(port), recording_(recording), device_(std::move(device)), window_(window),
      sysRoot_(std::move(sysRoot))
{
    connect(&round_, &StationRound::Changed, this, &BusControls::Changed);
}

// The windows read the figures: they go first.
BusControls::~BusControls()
{
    // Both members are QPointers: a window already destroyed elsewhere, say by its parent, reads
    // as null here and the delete does nothing.
    delete stations_;
    delete timing_;
}

void BusControls::Attach(QPushButton* stations, QPushButton* timing)
{
    stations->setObjectName(QStringLiteral("cmdStations"));
    stations->setToolTip(BusTexts::StationsButtonTip());
    timing->setObjectName(QStringLiteral("cmdLineTiming"));
    timing->setToolTip(BusTexts::LineTimingButtonTip());
    connect(stations, &QPushButton::clicked, this, &BusControls::OpenStations);
    connect(timing, &QPushButton::clicked, this, &BusControls::OpenTiming);
}

void BusControls::OpenStations()
{
    // Read again: the operator may have just written the file.
    round_.LoadStations();
    // The connection belongs to this branch: made on every click, it would call FiguresChanged
    // several times for one change.
    if (!stations_) {
        stations_ = new StationsWindow(*this, recording_, window_);
        connect(this, &BusControls::Changed, stations_, &StationsWindow::FiguresChanged);
    }
    stations_->show();
    stations_->raise();
    stations_->activateWindow();
}

StationsWindow* BusControls::Stations() const
{
    return stations_;
}

LineTimingWindow* BusControls::Timing() const
{
    return timing_;
}

void BusControls::OpenTiming()
{
    // Nothing is read again here, unlike in OpenStations; the window fills itself in its
    // showEvent.
    if (!timing_) {
        timing_ = new LineTimingWindow(*this, port_, device_, sysRoot_, window_);
        connect(this, &BusControls::Changed, timing_, &LineTimingWindow::FiguresChanged);
    }
    timing_->show();
    timing_->raise();
    timing_->activateWindow();
}
