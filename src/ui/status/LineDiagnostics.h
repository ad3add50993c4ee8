#pragma once

#include "diagnostics/LineMonitor.h"

#include <QByteArray>
#include <QObject>

class ExchangeGate;
class MessageBoxes;
class QPlainTextEdit;
class QWidget;
class QtSerialComponent;
class StatusBar;
class TrafficLogWindow;

// The main window's line diagnostics: every exchange judged beside its
// decoding, counted and kept in the traffic ring, and shown in the status bar
// and in the tooltip of the received-frame box. The traffic log window is
// made when it is first opened.
class LineDiagnostics : public QObject {
    Q_OBJECT

public:
    LineDiagnostics(QWidget* window, const QtSerialComponent& port, QPlainTextEdit* txtState,
                    MessageBoxes& boxes, ExchangeGate& gate);

    // The bar, placed below the window's client area of the given height.
    StatusBar* Bar() const { return bar_; }
    LineMonitor& Monitor() { return monitor_; }
    // nullptr until the operator first opens it.
    TrafficLogWindow* Log() const { return log_; }

    // An exchange that sent request took reply (possibly empty).
    void Exchanged(const QByteArray& request, const QByteArray& reply);
    // The device behind the port, or that it is closed.
    void ShowDevice();

private:
    void ShowCounters();
    void ResetCounters();
    void OpenLog();

    QWidget* window_;
    const QtSerialComponent& port_;
    QPlainTextEdit* txtState_;
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    LineMonitor monitor_;
    StatusBar* bar_;
    TrafficLogWindow* log_ = nullptr;
};
