#pragma once

#include "ui/frmMain.h"

// What tests and benchmarks look at inside the main window, beyond its controls' objectNames.
class frmMainProbe {
public:
    explicit frmMainProbe(frmMain& window) : window_(window) {}

    MainWindowControls& Controls() const { return window_.c_; }
    SerialComponent& Port() const { return window_.MSComm1_; }
    const ExchangeGate& Gate() const { return window_.gate_; }
    const ParameterBatch& Batch() const { return window_.batch_; }
    bool Cycling() const { return window_.acquisition_.Cycling(); }
    LineDiagnostics& Diagnostics() const { return window_.diagnostics_; }
    ExchangeRecords& Records() const { return window_.records_; }
    Pipeline& Services() const { return window_.pipeline_; }
    RecordingControls& Recording() const { return window_.recording_; }
    BusControls& Bus() const { return window_.bus_; }
    AlarmControls& Alarms() const { return window_.alarms_; }
    // Where the port map window looks for devices.
    void SetDiscoveryFolders(const DiscoveryFolders& folders) const { window_.discovery_ = folders; }

private:
    frmMain& window_;
};
