#pragma once

#include "bus/BusFigures.h"
#include "bus/StationList.h"
#include "bus/StationPoll.h"
#include "ui/bus/BusView.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ExchangeRecords;
class LineTimingWindow;
class QPushButton;
class QWidget;
class RecordingControls;
class SerialComponent;
class StationsWindow;
struct ExchangeRecord;
struct PollSettings;

// What stands behind the status bar's buttons "多站监视" and "线路时序": the
// stations of stations.set, the round over the other stations after each
// cyclic poll, the figures of every station and the two windows.
class BusControls : public QObject, public BusView {
    Q_OBJECT

public:
    // device: the device behind the open port, for its latency timer under sysRoot.
    BusControls(const QString& appFolder, SerialComponent& port, ExchangeRecords& records,
                RecordingControls& recording, std::function<QString()> device, QWidget* window,
                QString sysRoot = QStringLiteral("/sys"));
    ~BusControls() override;

    void Attach(QPushButton* stations, QPushButton* timing);

    // stations.set read again; a bad line is named in the window "多站监视".
    void LoadStations();
    // After each cyclic poll of the main window, inside its gate.
    void Round(const PollSettings& main);
    // Every ended exchange.
    void Take(const ExchangeRecord& record);

    void OpenStations();
    void OpenTiming();

    const StationPoll& Poll() const override { return poll_; }
    const BusFigures& Figures() const override { return figures_; }
    const std::optional<SettingsError>& StationsError() const override { return error_; }
    std::optional<std::uint8_t> MainStation() const override { return main_; }
    // nullptr until the operator first opens them.
    StationsWindow* Stations() const;
    LineTimingWindow* Timing() const;

signals:
    // Figures changed: a poll ended or the list was read again.
    void Changed();

private:
    const QString appFolder_;
    SerialComponent& port_;
    RecordingControls& recording_;
    std::function<QString()> device_;
    QWidget* window_;
    const QString sysRoot_;
    StationPoll poll_;
    BusFigures figures_;
    std::optional<SettingsError> error_;
    std::optional<std::uint8_t> main_;
    QPointer<StationsWindow> stations_;
    QPointer<LineTimingWindow> timing_;
};
