#pragma once

#include "bus/BusScanner.h"

#include <QList>
#include <QWidget>

#include <optional>

class ExchangeGate;
class MessageBoxes;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The window "查找仪表": the speeds and stations to scan, the scan's
// progress and time left, and the stations found. The scan holds the gate
// while it runs, so no poll comes between its probes; 停止 ends it after the
// probe under way. 使用 hands the chosen find to the port panel.
class ScanWindow : public QWidget {
    Q_OBJECT

public:
    // panelSpeeds: what the port panel offers, and so what 使用 can take; only
    // those are ticked at first, the others say that 使用 cannot take them.
    ScanWindow(BusScanner& scanner, ExchangeGate& gate, MessageBoxes& boxes, QList<std::int32_t> panelSpeeds,
               QWidget* parent = nullptr);

    // The plan the boxes give.
    ScanPlan Plan() const;
    std::optional<ScanFind> ChosenFind() const;

    QList<QCheckBox*> SpeedBoxes() const { return speeds_; }
    QSpinBox* FirstStationBox() const { return first_; }
    QSpinBox* LastStationBox() const { return last_; }
    QSpinBox* TurnaroundBox() const { return turnaround_; }
    QCheckBox* FirstOnlyBox() const { return firstOnly_; }
    QPushButton* StartButton() const { return cmdStart_; }
    QPushButton* StopButton() const { return cmdStop_; }
    QPushButton* UseButton() const { return cmdUse_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* TimeLeft() const { return lblLeft_; }
    QLabel* State() const { return lblState_; }
    QTableWidget* Finds() const { return table_; }

signals:
    void Use(const ScanFind& find);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    void Start();
    void RunScan(const ScanPlan& plan);
    void ShowProgress(int done, int total, std::int64_t leftMicros);
    void AddFind(const ScanFind& find);
    void ShowRunning(bool running);

    BusScanner& scanner_;
    ExchangeGate& gate_;
    MessageBoxes& boxes_;
    QList<std::int32_t> panelSpeeds_;
    ScanPlan plan_;
    QList<ScanFind> finds_;
    QList<QCheckBox*> speeds_;
    QSpinBox* first_ = nullptr;
    QSpinBox* last_ = nullptr;
    QSpinBox* turnaround_ = nullptr;
    QCheckBox* firstOnly_ = nullptr;
    QPushButton* cmdStart_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QPushButton* cmdUse_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* lblLeft_ = nullptr;
    QLabel* lblState_ = nullptr;
    QTableWidget* table_ = nullptr;
};
