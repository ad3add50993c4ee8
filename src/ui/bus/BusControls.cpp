#include "ui/bus/BusControls.h"

#include "exchange/ExchangeRecords.h"
#include "texts/BusTexts.h"
#include "transport/SerialComponent.h"
#include "ui/bus/LineTimingWindow.h"
#include "ui/bus/StationsWindow.h"
#include "ui/recording/RecordingControls.h"

#include <QPushButton>

BusControls::BusControls(const QString& appFolder, SerialComponent& port, ExchangeRecords& records,
                         RecordingControls& recording, std::function<QString()> device, QWidget* window,
                         QString sysRoot)
    : appFolder_(appFolder), port_(port), recording_(recording), device_(std::move(device)), window_(window),
      sysRoot_(std::move(sysRoot)), poll_(port, records)
{
    connect(&records, &ExchangeRecords::Ended, this, &BusControls::Take);
    LoadStations();
}

// The windows read the figures: they go first.
BusControls::~BusControls()
{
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

void BusControls::LoadStations()
{
    StationList list = ReadStationList(appFolder_);
    error_ = std::move(list.error);
    poll_.SetStations(list.stations);
    emit Changed();
}

void BusControls::Round(const PollSettings& main)
{
    main_ = main.PollStation;
    poll_.Round(main);
}

void BusControls::Take(const ExchangeRecord& record)
{
    figures_.Take(record, ParseLineSettings(port_.Settings()).value_or(LineSettings{}));
    emit Changed();
}

void BusControls::OpenStations()
{
    // Read again: the operator may have just written the file.
    LoadStations();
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
    if (!timing_) {
        timing_ = new LineTimingWindow(*this, port_, device_, sysRoot_, window_);
        connect(this, &BusControls::Changed, timing_, &LineTimingWindow::FiguresChanged);
    }
    timing_->show();
    timing_->raise();
    timing_->activateWindow();
}
