/*
 * Builds a bar of two rows and fills its panes from values handed in; it counts nothing itself.
 * Count panes refit themselves through CountPane::Show, while the device and note panes shorten
 * their text to the room left. The device pane has two uses: a message covers the device until its
 * timer runs out, EndMessage is called or another device is reported, and device_ holds what to
 * show afterwards.
 */
#include "ui/status/StatusBar.h"

#include "diagnostics/TrafficCsv.h"
#include "texts/DiagnosticsTexts.h"
#include "ui/status/CountPane.h"
#include "ui/status/ElidedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StatusBar::StatusBar(QWidget* parent) : QFrame(parent)
{
    using namespace DiagnosticsTexts;
    setObjectName(QStringLiteral("StatusBar"));
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(BarHeight);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(1, 0, 1, 0);
    rows->setSpacing(0);
    const auto newRow = [rows] {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(2);
        rows->addLayout(row);
        return row;
    };
    // Set before any pane is made: NewPane falls back to layout_ when it is given no row.
    layout_ = newRow();
    QHBoxLayout* second = newRow();
    notes_ = new QHBoxLayout;
    notes_->setSpacing(2);
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(2);
    second->addLayout(notes_);
    // The stretch takes the spare width, which keeps notes at the left and buttons at the right
    // however many are added to either.
    second->addStretch(1);
    second->addLayout(buttons_);

    lblRequests_ = NewCountPane(QStringLiteral("lblRequests"), Requests(0));
    lblGood_ = NewCountPane(QStringLiteral("lblGood"), GoodCount(0));
    lblNoReply_ = NewCountPane(QStringLiteral("lblNoReply"), NoReplyCount(0));
    lblCheckErrors_ = NewCountPane(QStringLiteral("lblCheckErrors"), CheckErrorCount(0));
    lblExceptions_ = NewCountPane(QStringLiteral("lblExceptions"), ExceptionCount(0));
    lblIncomplete_ = NewCountPane(QStringLiteral("lblIncomplete"), IncompleteCount(0));
    lblLate_ = NewCountPane(QStringLiteral("lblLate"), LateCount(0));
    lblLate_->setToolTip(LateTip());
    lblOther_ = NewCountPane(QStringLiteral("lblOther"), OtherCount(0));
    lblOther_->setToolTip(OtherTip());
    lblResponse_ = NewCountPane(QStringLiteral("lblResponse"), NoResponseYet());
    lblWriteCheck_ = AddNotePane(QStringLiteral("lblWriteCheck"));
    // The device takes what room is left, so the buttons keep theirs.
    lblDevice_ = new ElidedLabel(Qt::ElideMiddle, this);
    NewPane(lblDevice_, QStringLiteral("lblDevice"), QString());
    layout_->setStretchFactor(lblDevice_, 1);
    message_.setSingleShot(true);
    connect(&message_, &QTimer::timeout, this, &StatusBar::EndMessage);
    // device_ is still empty here, so the pane starts with the text for a closed port.
    EndMessage();
    cmdResetCounters_ = AddButton(ResetCounters());
    cmdResetCounters_->setObjectName(QStringLiteral("cmdResetCounters"));
    cmdTrafficLog_ = AddButton(TrafficLog());
    cmdTrafficLog_->setObjectName(QStringLiteral("cmdTrafficLog"));
    ShowCounters(LineCounters{});
}

QLabel* StatusBar::NewPane(QLabel* pane, const QString& name, const QString& text, QHBoxLayout* row)
{
    pane->setObjectName(name);
    // This is QLabel's plain setText, which neither fits a CountPane nor sets an ElidedLabel's
    // full text. Callers with such panes pass an empty text and set the real one through the
    // pane's own method.
    pane->setText(text);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pane->setContentsMargins(1, 0, 1, 0);
    (row ? row : layout_)->addWidget(pane);
    return pane;
}

ElidedLabel* StatusBar::AddNotePane(const QString& name)
{
    // A note's head names its channel or its cause: the end gives way.
    auto* pane = new ElidedLabel(Qt::ElideRight, this);
    NewPane(pane, name, QString(), notes_);
    // Replaces the Ignored policy of ElidedLabel, so the note asks for the width of its whole
    // text; the minimum of 1 below still lets the layout squeeze it.
    pane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    pane->setMinimumWidth(1);
    // 24 - 4 = 20 px, which with the row's margins of 2 above and below fills RowHeight exactly.
    pane->setFixedHeight(RowHeight - 4);
    pane->hide(); // until it has something to say
    return pane;
}

CountPane* StatusBar::NewCountPane(const QString& name, const QString& text)
{
    auto* pane = new CountPane(RowHeight - 4, this);
    NewPane(pane, name, QString());
    // Shown only after NewPane has set the frame and margins, because the first fit measures them
    // and keeps the result until the font or style changes.
    pane->Show(text);
    return pane;
}

namespace {

// A tooltip set only when it changes: each setting is an event to the pane.
void SetTip(QWidget* widget, const QString& tip)
{
    if (widget->toolTip() != tip)
        widget->setToolTip(tip);
}

} // namespace

QPushButton* StatusBar::AddButton(const QString& caption, bool checkable)
{
    auto* button = new QPushButton(caption, this);
    button->setCheckable(checkable);
    // As wide as its caption: the bar is shared by the buttons of every addition.
    button->setFixedSize(button->fontMetrics().horizontalAdvance(caption) + 14, RowHeight - 4);
    // In a dialog, an auto-default button could be pressed by the Enter key.
    button->setAutoDefault(false);
    buttons_->addWidget(button);
    return button;
}

void StatusBar::ShowCounters(const LineCounters& counters)
{
    using namespace DiagnosticsTexts;
    lblRequests_->Show(Requests(counters.requests));
    lblGood_->Show(GoodCount(counters.good));
    lblNoReply_->Show(NoReplyCount(counters.noReply));
    SetTip(lblNoReply_, NoReplyTip(counters.discards, counters.discardedBytes));
    lblCheckErrors_->Show(CheckErrorCount(counters.checkErrors));
    lblExceptions_->Show(ExceptionCount(counters.exceptions));
    lblIncomplete_->Show(IncompleteCount(counters.incomplete));
    lblLate_->Show(LateCount(counters.late));
    lblOther_->Show(OtherCount(counters.other));
}

void StatusBar::ShowResponse(const std::optional<ReplyTimes>& times)
{
    using namespace DiagnosticsTexts;
    // No good reply to show: the tooltip is cleared as well, or it would still give the first-byte
    // time of an earlier one.
    if (!times) {
        lblResponse_->Show(NoResponseYet());
        SetTip(lblResponse_, QString());
        return;
    }
    lblResponse_->Show(Response(Milliseconds(times->responseMicros)));
    SetTip(lblResponse_, ResponseTip(Milliseconds(times->firstByteMicros)));
}

void StatusBar::ShowDevice(const QString& device)
{
    // The same device reported again leaves a message standing; without this, a repeated report
    // would cut it short.
    if (messageShown_ && device == device_)
        return;
    device_ = device;
    EndMessage();
}

void StatusBar::ShowMessage(const QString& text, int ms)
{
    messageShown_ = true;
    lblDevice_->SetFullText(text);
    // Starting a running timer restarts it, so the time left of an earlier message cannot end this
    // one. With 0 the timer is stopped for the same reason, and the message stays until
    // EndMessage.
    if (ms > 0)
        message_.start(ms);
    else
        message_.stop();
}

void StatusBar::EndMessage()
{
    messageShown_ = false;
    // Needed when a message is ended early: a timeout still pending would otherwise fire later.
    message_.stop();
    lblDevice_->SetFullText(device_.isEmpty() ? DiagnosticsTexts::PortClosed() : device_);
}

void StatusBar::ShowWriteCheck(const QString& text, const QString& tip)
{
    lblWriteCheck_->SetFullText(text, tip);
    lblWriteCheck_->show();
}
