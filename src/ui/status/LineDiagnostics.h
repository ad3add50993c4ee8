#pragma once

#include "diagnostics/LineMonitor.h"

#include <QObject>
#include <QString>

class ExchangeGate;
class ExchangeRecords;
class MessageBoxes;
class QPlainTextEdit;
class QWidget;
class StatusBar;
class TrafficLogWindow;

// The main window's line diagnostics: every ended exchange counted and kept
// in the traffic ring, and shown in the status bar and in the tooltip of the
// received-frame box. The traffic log window is made when it is first opened.
class LineDiagnostics : public QObject {
    Q_OBJECT

public:
    LineDiagnostics(QWidget* window, ExchangeRecords& records, QPlainTextEdit* txtState, MessageBoxes& boxes,
                    ExchangeGate& gate);

    StatusBar* Bar() const { return bar_; }
    LineMonitor& Monitor() { return monitor_; }
    // nullptr until the operator first opens it.
    TrafficLogWindow* Log() const { return log_; }

    // The device behind the open port; empty: the port is closed. An
    // echoing line says so beside it.
    void ShowDevice(const QString& device, bool echoing);

private:
    void Exchanged(const ExchangeRecord& record);
    void ShowCounters();
    void ResetCounters();
    void OpenLog();

    QWidget* window_;
    QPlainTextEdit* txtState_;
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    LineMonitor monitor_;
    StatusBar* bar_;
    TrafficLogWindow* log_ = nullptr;
};
