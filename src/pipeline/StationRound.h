#pragma once

#include "bus/BusFigures.h"
#include "bus/StationExchange.h"
#include "bus/StationPoll.h"
#include "settings/SettingsFiles.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class ExchangeRecords;
class SerialComponent;
struct ExchangeRecord;
struct PollSettings;

// The other stations of stations.set: the round over them after each cyclic
// poll of the main station, and the figures of every station on the line.
class StationRound : public QObject {
    Q_OBJECT

public:
    StationRound(QString folder, SerialComponent& port, ExchangeRecords& records, AwaitEvents await);

    // stations.set read again; a bad line is kept in StationsError.
    void LoadStations();
    // After each cyclic poll of the main station, inside its gate.
    void Round(const PollSettings& main);

    const StationPoll& Poll() const { return poll_; }
    const BusFigures& Figures() const { return figures_; }
    const std::optional<SettingsError>& StationsError() const { return error_; }
    // The station of the last cyclic poll; none before it.
    std::optional<std::uint8_t> MainStation() const { return main_; }

signals:
    // Figures changed: an exchange ended or the list was read again.
    void Changed();

private:
    void Take(const ExchangeRecord& record);

    const QString folder_;
    SerialComponent& port_;
    StationPoll poll_;
    BusFigures figures_;
    std::optional<SettingsError> error_;
    std::optional<std::uint8_t> main_;
};
