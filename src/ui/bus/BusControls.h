#pragma once

#include "pipeline/StationRound.h"
#include "ui/bus/BusView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class LineTimingWindow;
class QPushButton;
class QWidget;
class RecordingControls;
class SerialComponent;
class StationsWindow;

// The status bar's buttons "多站监视" and "线路时序" and their two windows,
// over the pipeline's round of the other stations and their figures.
class BusControls : public QObject, public BusView {
    Q_OBJECT

public:
    // device: the device behind the open port, for its latency timer under sysRoot.
    BusControls(StationRound& round, SerialComponent& port, RecordingControls& recording,
                std::function<QString()> device, QWidget* window, QString sysRoot = QStringLiteral("/sys"));
    ~BusControls() override;

    void Attach(QPushButton* stations, QPushButton* timing);

    void OpenStations();
    void OpenTiming();

    const StationPoll& Poll() const override { return round_.Poll(); }
    const BusFigures& Figures() const override { return round_.Figures(); }
    const std::optional<SettingsError>& StationsError() const override { return round_.StationsError(); }
    std::optional<std::uint8_t> MainStation() const override { return round_.MainStation(); }
    // nullptr until the operator first opens them.
    StationsWindow* Stations() const;
    LineTimingWindow* Timing() const;

signals:
    // Figures changed: an exchange ended or the list was read again.
    void Changed();

private:
    StationRound& round_;
    SerialComponent& port_;
    RecordingControls& recording_;
    std::function<QString()> device_;
    QWidget* window_;
    const QString sysRoot_;
    QPointer<StationsWindow> stations_;
    QPointer<LineTimingWindow> timing_;
};
