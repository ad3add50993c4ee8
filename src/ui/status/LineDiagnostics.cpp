#include "ui/status/LineDiagnostics.h"

#include "diagnostics/Verdict.h"
#include "texts/DiagnosticsTexts.h"
#include "transport/QtSerialComponent.h"
#include "ui/status/StatusBar.h"
#include "ui/traffic/TrafficLogWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>

LineDiagnostics::LineDiagnostics(QWidget* window, const QtSerialComponent& port, QPlainTextEdit* txtState,
                                 MessageBoxes& boxes, ExchangeGate& gate)
    : QObject(window), window_(window), port_(port), txtState_(txtState), boxes_(boxes), gate_(gate),
      bar_(new StatusBar(window))
{
    connect(bar_->ResetButton(), &QPushButton::clicked, this, &LineDiagnostics::ResetCounters);
    connect(bar_->LogButton(), &QPushButton::clicked, this, &LineDiagnostics::OpenLog);
    connect(&port_, &QtSerialComponent::PortOpenChanged, this, &LineDiagnostics::ShowDevice);
    ShowDevice();
}

void LineDiagnostics::Exchanged(const QByteArray& request, const QByteArray& reply)
{
    const LineMoments moments = port_.Moments();
    ExchangeRecord record;
    record.request = request;
    record.reply = reply;
    record.discarded = moments.discarded;
    record.timing = {moments.discardedAt, moments.written, moments.drained, moments.firstByte,
                     moments.lastByte};
    const Verdict verdict = monitor_.Record(record);
    // Set only when it changes: each setting is an event to the box.
    const QString tip = DiagnosticsTexts::LastVerdict(DescribeVerdict(verdict));
    if (txtState_->toolTip() != tip)
        txtState_->setToolTip(tip);
    ShowCounters();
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

void LineDiagnostics::ShowDevice()
{
    bar_->ShowDevice(port_.PortOpen() ? port_.DeviceName() : QString());
}

void LineDiagnostics::OpenLog()
{
    if (!log_)
        log_ = new TrafficLogWindow(monitor_, boxes_, gate_, window_);
    log_->show();
    log_->raise();
    log_->activateWindow();
}
