/*
 * Polls the other stations through poll_ and, separately, counts exchanges: whatever records
 * reports as ended goes to Take, which adds it to the figures.
 */
#include "pipeline/StationRound.h"

#include "acquisition/PollSettings.h"
#include "bus/StationList.h"
#include "exchange/ExchangeRecords.h"
#include "transport/LineSettings.h"
#include "transport/SerialComponent.h"

StationRound::StationRound(QString folder, SerialComponent& port, ExchangeRecords& records, AwaitEvents await)
    : folder_(std::move(folder)), port_(port), poll_(port, records, std::move(await))
{
    connect(&records, &ExchangeRecords::Ended, this, &StationRound::Take);
    LoadStations();
}

void StationRound::LoadStations()
{
    StationList list = ReadStationList(folder_);
    error_ = std::move(list.error);
    poll_.SetStations(list.stations);
    emit Changed();
}

void StationRound::Round(const PollSettings& main)
{
    // Set before the round, so MainStation already answers while it runs.
    main_ = main.PollStation;
    poll_.Round(main);
}

void StationRound::Take(const ExchangeRecord& record)
{
    // Settings text that cannot be parsed counts as default line settings.
    figures_.Take(record, ParseLineSettings(port_.Settings()).value_or(LineSettings{}));
    emit Changed();
}
