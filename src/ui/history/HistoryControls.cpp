/*
 * Opens the history window from its button and tells the operator when the history writer fails or
 * recovers. The writer's signals all end in ShowState(), which makes the tooltip from the writer's
 * present problem and pending count, so no copy of either is kept here.
 */
#include "ui/history/HistoryControls.h"

#include "history/HistoryWriter.h"
#include "shared/MessageBoxes.h"
#include "texts/HistoryTexts.h"
#include "ui/history/HistoryWindow.h"

#include <QPushButton>

HistoryControls::HistoryControls(HistoryWriter& writer, QPushButton* button, MessageBoxes& boxes, ExchangeGate& gate,
                                 const ModelWitness& witness, QString operatorName, QWidget* window)
    : QObject(window), writer_(writer), button_(button), boxes_(boxes), gate_(gate), witness_(witness),
      operator_(std::move(operatorName)), window_(window)
{
    button_->setObjectName(QStringLiteral("cmdHistory"));
    connect(button_, &QPushButton::clicked, this, [this] { Open(); });
    connect(&writer_, &HistoryWriter::Failed, this, [this](const QString& message) {
        boxes_.Show(message, HistoryTexts::MessageTitle(), MessageIcon::Warning);
        ShowState();
    });
    connect(&writer_, &HistoryWriter::Recovered, this, [this](const QString& message) {
        boxes_.Show(message, HistoryTexts::MessageTitle(), MessageIcon::None);
        ShowState();
    });
    connect(&writer_, &HistoryWriter::PendingChanged, this, [this] { ShowState(); });
    // A fault met before the main window was up (a login row) is told now.
    if (!writer_.Problem().isEmpty())
        boxes_.Show(writer_.Problem(), HistoryTexts::MessageTitle(), MessageIcon::Warning);
    ShowState();
}

void HistoryControls::Open()
{
    // The QPointer turns null if the window is deleted, and a new one is then made. Otherwise the
    // same window comes back with its filters as they were left.
    if (!historyWindow_)
        historyWindow_ = new HistoryWindow(writer_, boxes_, gate_, witness_, operator_, window_);
    historyWindow_->show();
    historyWindow_->raise();
    historyWindow_->activateWindow();
}

void HistoryControls::ShowState()
{
    // The number of pending rows is told only while the writer has a problem; an empty problem
    // gives the usual tip.
    button_->setToolTip(writer_.Problem().isEmpty() ? HistoryTexts::HistoryButtonTip()
                                                    : HistoryTexts::PendingTip().arg(writer_.Pending()));
}
