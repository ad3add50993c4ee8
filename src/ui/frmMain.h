#pragma once

#include "acquisition/Acquisition.h"
#include "bus/ModelWitness.h"
#include "devices/DeviceDiscovery.h"
#include "exchange/BoxesOutsideGate.h"
#include "exchange/BoxesWhenFree.h"
#include "exchange/ExchangeGate.h"
#include "exchange/ExchangeRecords.h"
#include "exchange/TickDelay.h"
#include "parameters/ChannelParameters.h"
#include "parameters/ParameterBatch.h"
#include "pipeline/Pipeline.h"
#include "transport/QtSerialComponent.h"
#include "ui/MainWindowControls.h"
#include "ui/alarms/AlarmControls.h"
#include "ui/MainWindowViews.h"
#include "ui/bus/BusControls.h"
#include "ui/recording/RecordingControls.h"
#include "ui/status/LineDiagnostics.h"
#include "ui/telemetry/TelemetryControls.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class HistoryWriter;
class ScanWindow;
struct ScanFind;
class MessageBoxes;
struct PortSettings;

// The main window. It owns the serial component, both timers and every
// control; its handlers read the boxes, call the core and write the boxes
// back through the views below.
class frmMain : public QWidget {
    Q_OBJECT

public:
    frmMain(PortSettings& port, MessageBoxes& boxes, QString appFolder, QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up from comm.set and ModSet.set, before the window is shown.
    // Returns why it stopped; the window must then not be shown.
    std::optional<QString> Load();

    // Every channel write goes into history, under the operator's name; the
    // status bar gets the button "参数历史".
    void AttachHistory(HistoryWriter& history, const QString& operatorName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tests and benchmarks look inside through it (tests/support/frmMainProbe.h).
    friend class frmMainProbe;

    void Combo1_Click();
    void cmdCom_Click();
    void PlaceStatusBar();
    void Connect();
    void ShowPortDevice();
    // Opens the window "串口映射" beside this one; on OK the new map is in
    // force at once: a port whose device changed is reopened on the new one.
    void ShowPortMap();
    void PortMapAccepted(const QString& deviceBefore);
    void PortGone(std::int16_t port);
    void PortReopened(std::int16_t port, const QString& device);
    // Opens the window "查找仪表"; 使用 there puts the find's speed and
    // station into the port panel and saves them as 保存 does.
    void ShowScan();
    void UseFind(const ScanFind& find);
    std::optional<int> SelectedPortIndex() const;
    std::optional<std::int32_t> SelectedBaudRate() const;

    PortSettings& port_;
    MessageBoxes& boxes_;
    QString appFolder_;
    MainWindowControls c_;
    FrameBoxesView frameBoxes_;
    AcquisitionPageView acquisitionPage_;
    ParameterGridView parameterGrid_;
    StartUpBoxesView startUpBoxes_;
    ExchangeGate gate_;
    BoxesOutsideGate gateBoxes_;   // the boxes of the handlers that hold the gate
    BoxesWhenFree windowBoxes_;    // the boxes of the windows beside this one
    QtSerialComponent MSComm1_;
    ExchangeRecords records_; // every ended exchange, told once to every consumer
    ModelWitness witness_;    // what answered at each station, for the certificates
    LineDiagnostics diagnostics_; // the status bar below the client area, and the traffic log
    MonotonicTickCounter ticks_;
    const Delay delay_ = [this](std::int32_t ms) { return TickDelay(ms, ticks_); }; // every exchange waits here
    Acquisition acquisition_;
    ChannelParameters channels_;
    ParameterBatch batch_;
    Pipeline pipeline_; // what the folder's files ask of the polls; the controls below are its views
    DiscoveryFolders discovery_;
    RecordingControls recording_;
    HistoryWriter* history_ = nullptr; // none until attached
    QString operator_;
    TelemetryControls telemetry_; // readings to the broker mqtt.ini names
    ScanWindow* scanWindow_ = nullptr; // none until first opened
    BusControls bus_;             // the other stations of stations.set, and the line's limits
    AlarmControls alarms_;        // alarms.set over every poll, the pane "报警 N"
};
