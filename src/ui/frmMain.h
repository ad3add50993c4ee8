#pragma once

#include "acquisition/Acquisition.h"
#include "acquisition/AcquisitionView.h"
#include "link/Exchange.h"
#include "link/ExchangeGate.h"
#include "link/QtSerialComponent.h"
#include "link/TickDelay.h"
#include "parameters/ChannelParameters.h"
#include "parameters/ParameterBatch.h"
#include "parameters/ParameterView.h"
#include "startup/StartUp.h"
#include "ui/MainWindowControls.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class MessageBoxes;
struct Module1;

// The main window. It owns the serial component, both timers and every
// control; its handlers read the boxes, call the core and write the boxes
// back through the views below.
class frmMain : public QWidget,
                public ExchangeView,
                public AcquisitionView,
                public ParameterView,
                public StartUpView {
    Q_OBJECT

public:
    frmMain(Module1& module, MessageBoxes& boxes, QString appFolder, QWidget* parent = nullptr);
    ~frmMain() override;

    // Start-up from comm.set and ModSet.set, before the window is shown.
    // Returns why it stopped; the window must then not be shown.
    std::optional<QString> Load();

    MainWindowControls& Controls() { return c_; }
    SerialComponent& Port() { return MSComm1_; }
    const ExchangeGate& Gate() const { return gate_; }
    const ParameterBatch& Batch() const { return batch_; }
    bool Cycling() const { return acquisition_.Cycling(); }

    // ExchangeView
    void SetCommandText(const QString& text) override;
    void SetStateText(const QString& text) override;
    void BringToFront(Lamp lamp) override;
    void AdvanceCounter() override;

    // AcquisitionView
    PollTexts PollBoxTexts() const override;
    QString DataLengthText() const override;
    QString TimerSetText() const override;
    QString CounterText() const override;
    void SetCounterText(const QString& text) override;
    void SetReading(int k, const QString& text) override;
    void MarkInvalid(const QString& objectName, const QString& reason) override;
    void ClearMark(const QString& objectName) override;

    // ParameterView
    QString StationText() const override;
    QString ParameterText(int offset, int Index) const override;
    void SetParameterText(int offset, int Index, const QString& text) override;

    // StartUpView
    void SetStationText(const QString& text) override;
    void SetDataLengthText(const QString& text) override;
    QStringList BaudEntries() const override;
    void SelectBaudEntry(int index) override;
    QStringList PortEntries() const override;
    void SelectPortEntry(int index) override;

private:
    void Combo1_Click();
    void cmdCom_Click();
    void Connect();
    void ShowPortDevice();
    std::optional<int> SelectedPortIndex() const;
    std::optional<std::int32_t> SelectedBaudRate() const;
    QLineEdit* ParameterBox(int offset, int Index) const;

    Module1& module_;
    MessageBoxes& boxes_;
    QString appFolder_;
    MainWindowControls c_;
    QtSerialComponent MSComm1_;
    MonotonicTickCounter ticks_;
    const Delay delay_ = [this](std::int32_t ms) { TickDelay(ms, ticks_); }; // every exchange waits here
    ExchangeGate gate_;
    Acquisition acquisition_;
    ChannelParameters channels_;
    ParameterBatch batch_;
    QHash<QString, QString> tooltips_; // a marked box's own tooltip, given back when the mark goes
};
