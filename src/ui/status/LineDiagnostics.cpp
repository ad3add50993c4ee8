/*
 * Passes each ended exchange to the line monitor, then shows the monitor's counters and last good
 * times on the status bar. Exchanges of the bus are counted too, but only the others reach the
 * tooltip of the text box. The bar is made with this object, the log window on first opening, and
 * both read from the same monitor.
 */
#include "ui/status/LineDiagnostics.h"

#include "diagnostics/Verdict.h"
#include "exchange/ExchangeRecords.h"
#include "texts/DiagnosticsTexts.h"
#include "ui/status/StatusBar.h"
#include "ui/traffic/TrafficLogWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>

LineDiagnostics::LineDiagnostics(QWidget* window, ExchangeRecords& records, QPlainTextEdit* txtState,
                                 MessageBoxes& boxes, ExchangeGate& gate)
    : QObject(window), window_(window), txtState_(txtState), boxes_(boxes), gate_(gate),
      bar_(new StatusBar(window))
{
    connect(&records, &ExchangeRecords::Ended, this, &LineDiagnostics::Exchanged);
    connect(bar_->ResetButton(), &QPushButton::clicked, this, &LineDiagnostics::ResetCounters);
    connect(bar_->LogButton(), &QPushButton::clicked, this, &LineDiagnostics::OpenLog);
    ShowDevice(QString(), false);
}

void LineDiagnostics::Exchanged(const ExchangeRecord& record)
{
    // Recorded first, because ShowCounters reads its figures back from the monitor.
    monitor_.Record(record);
    ShowCounters();
    // The box shows the main window's station only.
    if (record.bus)
        return;
    // Set only when it changes: each setting is an event to the box.
    const QString tip = DiagnosticsTexts::LastVerdict(DescribeVerdict(record.verdict));
    if (txtState_->toolTip() != tip)
        txtState_->setToolTip(tip);
}

void LineDiagnostics::ShowCounters()
{
    bar_->ShowCounters(monitor_.Counters());
    bar_->ShowResponse(monitor_.LastGoodTimes());
}

void LineDiagnostics::ResetCounters()
{
    monitor_.ResetCounters();
    ShowCounters();
}

void LineDiagnostics::ShowDevice(const QString& device, bool echoing)
{
    // The echo wording needs a device to name: an empty one is passed on as it is, and the bar
    // then shows the port as closed.
    bar_->ShowDevice(echoing && !device.isEmpty() ? DiagnosticsTexts::DeviceEchoing(device) : device);
}

void LineDiagnostics::OpenLog()
{
    if (!log_)
        log_ = new TrafficLogWindow(monitor_, boxes_, gate_, window_);
    log_->show();
    log_->raise();
    log_->activateWindow();
}
