/*
 * Shows the publisher's state on a status bar button and, on a click, in a small window of
 * details. Each status change is stored in status_ before anything is drawn, so a window opened
 * later starts from the latest one. New problems also appear as a timed message on the bar and are
 * collected for the window.
 */
#include "ui/telemetry/TelemetryControls.h"

#include "telemetry/Publisher.h"
#include "texts/TelemetryTexts.h"
#include "ui/status/StatusBar.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int MessageMs = 15000;

QString PaneText(const PublishStatus& s)
{
    if (!s.on)
        return TelemetryTexts::PaneOff();
    // One arg call with all three texts fills the places in a single pass, so a percent sign
    // inside a text is not taken for a place.
    return QStringLiteral("%1 %2 %3")
        .arg(s.connected ? TelemetryTexts::PaneConnected() : TelemetryTexts::PaneDisconnected(),
             TelemetryTexts::PanePublished().arg(s.published), TelemetryTexts::PanePending().arg(s.pending));
}

} // namespace

TelemetryControls::TelemetryControls(const Publisher& publisher, StatusBar* bar, QWidget* window)
    : bar_(bar), owner_(window)
{
    pane_ = bar_->AddButton(TelemetryTexts::PaneOff());
    pane_->setObjectName(QStringLiteral("cmdPublish"));
    pane_->setToolTip(TelemetryTexts::PaneTip());
    connect(pane_, &QPushButton::clicked, this, &TelemetryControls::ShowWindow);
    connect(&publisher, &Publisher::StatusChanged, this, &TelemetryControls::Show);
    // The signal tells only of later changes; this call shows the state the publisher is already
    // in.
    Show(publisher.Status());
}

TelemetryControls::~TelemetryControls()
{
    delete window_;
}

void TelemetryControls::Show(const PublishStatus& status)
{
    status_ = status;
    if (!status.problems.isEmpty()) {
        // Problems add up over all statuses, so the window lists the earlier ones too, while the
        // message on the bar names just the new ones.
        problems_ += status.problems;
        bar_->ShowMessage(status.problems.join(QCoreApplication::translate("TelemetryTexts", "；")),
                          MessageMs);
    }
    const QString text = PaneText(status);
    if (pane_->text() != text) {
        pane_->setText(text);
        // AddButton fixed the width to the first caption, so a new text needs a new width, with
        // the same allowance of 14.
        pane_->setFixedWidth(pane_->fontMetrics().horizontalAdvance(text) + 14);
    }
    if (window_)
        FillWindow();
}

void TelemetryControls::ShowWindow()
{
    if (!window_) {
        window_ = new QWidget(owner_, Qt::Window);
        // Closing destroys the window and its labels, so the next opening builds them again.
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->setWindowTitle(TelemetryTexts::WindowTitle());
        auto* form = new QFormLayout(window_);
        // The broker and bench rows are filled only here; FillWindow refreshes the other four.
        auto* broker = new QLabel(status_.on ? status_.broker : TelemetryTexts::OffHint(), window_);
        form->addRow(TelemetryTexts::Broker(), broker);
        if (status_.on)
            form->addRow(TelemetryTexts::Bench(), new QLabel(status_.bench, window_));
        state_ = new QLabel(window_);
        error_ = new QLabel(window_);
        error_->setWordWrap(true);
        outbox_ = new QLabel(window_);
        dropped_ = new QLabel(window_);
        form->addRow(TelemetryTexts::State(), state_);
        form->addRow(TelemetryTexts::LastError(), error_);
        form->addRow(TelemetryTexts::OutboxSize(), outbox_);
        form->addRow(TelemetryTexts::Dropped(), dropped_);
        window_->setMinimumWidth(360);
        FillWindow();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TelemetryControls::FillWindow()
{
    state_->setText(PaneText(status_));
    QStringList errors = problems_;
    // The latest error goes above the collected problems.
    if (!status_.lastError.isEmpty())
        errors.prepend(status_.lastError);
    error_->setText(errors.isEmpty() ? TelemetryTexts::NoError() : errors.join(QLatin1Char('\n')));
    // Bytes are rounded up to whole units of 1024: 0 gives 0, 1 gives 1, 1024 gives 1 and 1025
    // gives 2, so a small outbox does not read as empty.
    outbox_->setText(TelemetryTexts::OutboxSizeValue(status_.pending, (status_.outboxBytes + 1023) / 1024));
    dropped_->setText(QString::number(status_.dropped));
}
