/*
 * Polls a measuring station once per click or cyclically from Timer2, and shows counter, readings
 * and marks through the view. Single and cyclic polls both pass the gate, take fresh settings from
 * the boxes and end in ReadModule, which hands RunExchange the request and the steps to run around
 * its reply. With paced_ set, Timer2 is a one-shot timer that each tick starts again; otherwise it
 * repeats by itself. An unusable box is marked and skips that poll without ending the cycle.
 */
#include "acquisition/Acquisition.h"

#include "acquisition/AcquisitionView.h"
#include "acquisition/DoData.h"
#include "boxes/BoxNumbers.h"
#include "codec/Frames.h"
#include "exchange/Exchange.h"
#include "exchange/ExchangeGate.h"
#include "shared/MonotonicClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

constexpr std::int32_t CounterLimit = 65535;

} // namespace

Acquisition::Acquisition(SerialComponent& MSComm1, ExchangeView& exchangeView, ExchangeRecords& records,
                         AcquisitionView& view, ExchangeGate& gate, QTimer& Timer2, Delay delay, QLocale locale)
    : MSComm1_(MSComm1), exchangeView_(exchangeView), records_(records), view_(view), gate_(gate), Timer2_(Timer2),
      delay_(std::move(delay)), locale_(std::move(locale)), cycling_(Timer2.isActive())
{
    tick_ = QObject::connect(&Timer2_, &QTimer::timeout, &Timer2_, [this] { Timer2_Timer(); });
}

Acquisition::~Acquisition()
{
    // Timer2_ is the connection's context object and outlives this one, so the link to the
    // captured this must be cut by hand.
    QObject::disconnect(tick_);
}

void Acquisition::ReadModule(std::uint8_t Station, std::uint8_t FunctionCode, std::uint8_t AddressLow,
                             std::uint8_t RegisterCount, std::uint8_t AddressHigh)
{
    const QByteArray request = BuildReadRequest(
        Station, FunctionCode, static_cast<std::uint16_t>(AddressHigh << 8 | AddressLow), RegisterCount);
    // The count box is read again after the wait: the operator may have edited it meanwhile.
    ExchangeSteps steps;
    steps.afterWait = [this] { AdvanceCounter(); };
    steps.interpret = [this](const QByteArray& reply) {
        const BoxNumber count = WholeBoxNumber(view_.DataLengthText(), locale_, Rounding::HalvesToEven, 0,
                                               255, QCoreApplication::translate("MainWindow", "数据长度"));
        if (!count.value)
            return QList<std::uint16_t>{};
        ShowData(reply, static_cast<std::uint8_t>(*count.value), locale_, view_);
        return DecodedRegisters(reply, static_cast<std::uint8_t>(*count.value));
    };
    if (paced_)
        RunExchange(LinePacedPollProfile(), request, ReadReplyLength(RegisterCount), MSComm1_, exchangeView_,
                    delay_, records_, steps, paced_);
    else
        RunExchange(ProfileFor(ExchangeKind::MeasurementPoll), request, ReadReplyLength(RegisterCount), MSComm1_,
                    exchangeView_, delay_, records_, steps);
}

void Acquisition::comDoOnce_Click()
{
    // The boxes are read inside the gate's callback, so a click that had to wait polls with the
    // texts as they are when its turn comes.
    gate_.RunClick(QStringLiteral("comDoOnce"), [this] {
        if (const std::optional<PollSettings> settings = TakePollSettingsFromBoxes())
            Poll(*settings);
    });
}

void Acquisition::cmdOneM_Click()
{
    // Zeroed before the interval is checked: a refused interval still resets the counter, while
    // Timer2 and cycling_ stay as they were.
    view_.SetCounterText(QStringLiteral("0"));
    const BoxNumber interval = WholeBoxNumber(view_.TimerSetText(), locale_, Rounding::HalvesToEven, 0, 65535,
                                              QCoreApplication::translate("MainWindow", "定时(ms)"));
    if (!interval.value) {
        Mark(AcquisitionBox::TimerSet, interval.reason);
        return;
    }
    Unmark(AcquisitionBox::TimerSet);
    Timer2_.setInterval(*interval.value);
    if (paced_) {
        // One shot only, as each tick schedules the next; with 500 in the box the first poll is
        // due 500 ms from now.
        Timer2_.setSingleShot(true);
        intervalMicros_ = std::int64_t{*interval.value} * 1000;
        dueMicros_ = MonotonicMicros() + intervalMicros_;
        Timer2_.start();
    } else if (*interval.value == 0)
        Timer2_.stop();
    else
        Timer2_.start();
    cycling_ = true;
}

void Acquisition::cmdStopOnce_Click()
{
    Timer2_.stop();
    cycling_ = false;
    view_.SetCounterText(QStringLiteral("0"));
}

void Acquisition::Timer2_Timer()
{
    // A tick before its moment (called directly) counts from itself.
    if (paced_)
        dueMicros_ = std::min(dueMicros_, MonotonicMicros());
    gate_.RunTick([this] {
        const std::optional<PollSettings> settings = TakePollSettingsFromBoxes();
        if (!settings)
            return;
        // The counter may climb to 65536: the tick that finds it there starts over, and its poll shows 1.
        bool isNumber = false;
        const qlonglong counter = view_.CounterText().toLongLong(&isNumber);
        if (isNumber && counter > CounterLimit)
            view_.SetCounterText(QStringLiteral("0"));
        Poll(*settings);
        if (afterCyclicPoll_)
            afterCyclicPoll_(*settings);
    });
    // A stop clicked while the poll waits clears cycling_; without this test the timer would be
    // started again.
    if (paced_ && cycling_)
        ScheduleNextPacedPoll();
}

// Due one interval after the last was due; one that fell a whole interval
// or more behind starts the count again from now, so that a stall is never
// made up for by a burst of polls.
void Acquisition::ScheduleNextPacedPoll()
{
    const std::int64_t now = MonotonicMicros();
    // With a 1000 ms interval and a poll due at 5.0 s, ending at 5.3 s leaves 700 ms; ending at
    // 6.4 s polls at once but keeps 6.0 s as the due moment; ending at 7.0 s or later moves it to
    // now.
    dueMicros_ += intervalMicros_;
    if (dueMicros_ + intervalMicros_ <= now)
        dueMicros_ = now;
    const std::int64_t left = dueMicros_ - now;
    // Rounded up, 300 microseconds to 1 ms: a tick ahead of its moment would pull dueMicros_ back
    // in Timer2_Timer and shift the pace.
    Timer2_.start(std::chrono::milliseconds(left > 0 ? (left + 999) / 1000 : 0));
}

void Acquisition::SetLinePaced(AwaitEvents await)
{
    // Belongs before cmdOneM_Click, which sets intervalMicros_; a cycle already running would go
    // on with an interval of 0.
    paced_ = std::move(await);
    Timer2_.setTimerType(Qt::PreciseTimer);
}

std::optional<PollSettings> Acquisition::TakePollSettingsFromBoxes()
{
    const PollSettingsResult result = TakePollSettings(view_.PollBoxTexts(), locale_);
    // Reading stops at the first problem, so the boxes after it lose their marks although they
    // were not checked this time.
    for (const AcquisitionBox box : PollBoxes) {
        if (!result.settings && box == result.problem.box)
            Mark(box, result.problem.reason);
        else
            Unmark(box);
    }
    return result.settings;
}

void Acquisition::Poll(const PollSettings& settings)
{
    // PollStart is 1 to 255, giving addresses 0 to 254 with a high byte of 0; a start of 0 would
    // wrap to 255.
    ReadModule(settings.PollStation, settings.PollFunction, static_cast<std::uint8_t>(settings.PollStart - 1),
               settings.PollCount, 0);
}

// lblCounter + 1, counted on from whatever the label shows.
void Acquisition::AdvanceCounter()
{
    view_.SetCounterText(QString::number(view_.CounterText().toLongLong() + 1));
}

void Acquisition::Mark(AcquisitionBox box, const QString& reason)
{
    const auto shown = marked_.find(box);
    if (shown != marked_.end() && shown->second == reason)
        return;
    marked_.insert_or_assign(box, reason);
    view_.MarkInvalid(box, reason);
}

void Acquisition::Unmark(AcquisitionBox box)
{
    if (marked_.erase(box) > 0)
        view_.ClearMark(box);
}
