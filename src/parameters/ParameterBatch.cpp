#include "parameters/ParameterBatch.h"

#include "exchange/ExchangeGate.h"
#include "parameters/ChannelParameters.h"
#include "parameters/RegisterMap.h"
#include "shared/ApplicationTitle.h"
#include "shared/MessageBoxes.h"
#include "texts/ParameterTexts.h"

#include <QTimer>

#include <utility>

ParameterBatch::ParameterBatch(ChannelParameters& channels, ExchangeGate& gate, QTimer& Timer1,
                               MessageBoxes& boxes)
    : channels_(channels), gate_(gate), Timer1_(Timer1), boxes_(boxes)
{
    Timer1_.setInterval(BatchInterval);
    tick_ = QObject::connect(&Timer1_, &QTimer::timeout, &Timer1_, [this] { Timer1_Timer(); });
}

ParameterBatch::~ParameterBatch()
{
    QObject::disconnect(tick_);
}

void ParameterBatch::cmdReadAll_Click()
{
    Start(QStringLiteral("READ"));
}

void ParameterBatch::cmdWriteAll_Click()
{
    Start(QStringLiteral("WRITE"));
}

void ParameterBatch::Start(const QString& mode)
{
    ++started_;
    BatchChannel_ = 0;
    BatchMode_ = mode;
    stationWarned_ = false;
    unwritten_.clear();
    Timer1_.start();
}

void ParameterBatch::Timer1_Timer()
{
    // The batch's own channel still running (its wait, or a range warning still
    // open): skipped, the channel stays due.
    if (stepping_)
        return;
    // Another exchange under way (a poll, a row click): held back until it has
    // taken its reply. Dropped, the ticks would nearly always meet a poll when
    // cyclic polling is faster than an exchange, and the batch would starve.
    gate_.RunClick(QStringLiteral("Timer1"), [this] { Step(); });
}

void ParameterBatch::Step()
{
    // Only a running batch has a channel due.
    if (!Timer1_.isActive())
        return;
    const int channel = BatchChannel_; // a copy: nothing the row operation does moves the batch on
    const std::uint32_t run = started_;
    struct Stepping {
        bool& flag;
        ~Stepping() { flag = false; }
    };
    stepping_ = true;
    const Stepping stepping{stepping_};
    if (BatchMode_ == QLatin1String("READ")) {
        // One warning for the batch, not one for each channel.
        const auto warning = stationWarned_ ? ChannelParameters::StationWarning::Quiet
                                            : ChannelParameters::StationWarning::Show;
        // A click during the warning started the batch over, which says it anew.
        if (!channels_.ReadChannel(channel, warning) && run == started_)
            stationWarned_ = true;
    } else if (!channels_.WriteChannel(channel) && run == started_) {
        unwritten_ << QString::number(channel + 1);
    }
    // A click during the row operation started the batch over: its channel 0 is still due.
    if (run != started_)
        return;
    ++BatchChannel_;
    if (BatchChannel_ != ChannelCount)
        return;
    Timer1_.stop();
    if (!unwritten_.isEmpty())
        boxes_.Show(ParameterTexts::BatchNotWritten(std::exchange(unwritten_, {})), ApplicationTitle(),
                    MessageIcon::Warning);
}
