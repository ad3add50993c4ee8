#include "ui/status/StatusBar.h"

#include "diagnostics/TrafficCsv.h"
#include "texts/DiagnosticsTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

StatusBar::StatusBar(QWidget* parent) : QFrame(parent)
{
    using namespace DiagnosticsTexts;
    setObjectName(QStringLiteral("StatusBar"));
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(BarHeight);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->setSpacing(3);

    lblRequests_ = NewPane(QStringLiteral("lblRequests"), Requests(0));
    lblGood_ = NewPane(QStringLiteral("lblGood"), GoodCount(0));
    lblNoReply_ = NewPane(QStringLiteral("lblNoReply"), NoReplyCount(0));
    lblCheckErrors_ = NewPane(QStringLiteral("lblCheckErrors"), CheckErrorCount(0));
    lblExceptions_ = NewPane(QStringLiteral("lblExceptions"), ExceptionCount(0));
    lblIncomplete_ = NewPane(QStringLiteral("lblIncomplete"), IncompleteCount(0));
    lblOther_ = NewPane(QStringLiteral("lblOther"), OtherCount(0));
    lblOther_->setToolTip(OtherTip);
    lblResponse_ = NewPane(QStringLiteral("lblResponse"), NoResponseYet);
    lblDevice_ = NewPane(QStringLiteral("lblDevice"), PortClosed);
    lblDevice_->setToolTip(DeviceTip);
    layout_->addStretch(1);
    cmdResetCounters_ = AddButton(ResetCounters);
    cmdResetCounters_->setObjectName(QStringLiteral("cmdResetCounters"));
    cmdTrafficLog_ = AddButton(TrafficLog);
    cmdTrafficLog_->setObjectName(QStringLiteral("cmdTrafficLog"));
    ShowCounters(LineCounters{});
}

QLabel* StatusBar::NewPane(const QString& name, const QString& text)
{
    auto* pane = new QLabel(text, this);
    pane->setObjectName(name);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setContentsMargins(2, 0, 2, 0);
    layout_->addWidget(pane);
    return pane;
}

QPushButton* StatusBar::AddButton(const QString& caption, bool checkable)
{
    auto* button = new QPushButton(caption, this);
    button->setCheckable(checkable);
    button->setFixedHeight(BarHeight - 4);
    button->setAutoDefault(false);
    layout_->addWidget(button);
    return button;
}

void StatusBar::ShowCounters(const LineCounters& counters)
{
    using namespace DiagnosticsTexts;
    lblRequests_->setText(Requests(counters.requests));
    lblGood_->setText(GoodCount(counters.good));
    lblNoReply_->setText(NoReplyCount(counters.noReply));
    lblNoReply_->setToolTip(NoReplyTip(counters.discards, counters.discardedBytes));
    lblCheckErrors_->setText(CheckErrorCount(counters.checkErrors));
    lblExceptions_->setText(ExceptionCount(counters.exceptions));
    lblIncomplete_->setText(IncompleteCount(counters.incomplete));
    lblOther_->setText(OtherCount(counters.other));
}

void StatusBar::ShowResponse(const std::optional<ReplyTimes>& times)
{
    using namespace DiagnosticsTexts;
    if (!times) {
        lblResponse_->setText(NoResponseYet);
        lblResponse_->setToolTip(QString());
        return;
    }
    lblResponse_->setText(Response(Milliseconds(times->responseMicros)));
    lblResponse_->setToolTip(ResponseTip(Milliseconds(times->firstByteMicros)));
}

void StatusBar::ShowDevice(const QString& device)
{
    lblDevice_->setText(device.isEmpty() ? DiagnosticsTexts::PortClosed : device);
}
