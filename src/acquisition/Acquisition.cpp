#include "acquisition/Acquisition.h"

#include "acquisition/AcquisitionView.h"
#include "acquisition/BoxNumbers.h"
#include "acquisition/DoData.h"
#include "codec/Frames.h"
#include "link/Exchange.h"
#include "link/ExchangeGate.h"

#include <QTimer>

namespace {

const QString IntervalBox = QStringLiteral("txtTimerSet(0)");
constexpr std::int32_t CounterLimit = 65535;

} // namespace

Acquisition::Acquisition(SerialComponent& MSComm1, Module1& module, ExchangeView& exchangeView,
                         AcquisitionView& view, ExchangeGate& gate, QTimer& Timer2, Delay delay,
                         QLocale locale)
    : MSComm1_(MSComm1), module_(module), exchangeView_(exchangeView), view_(view), gate_(gate),
      Timer2_(Timer2), delay_(std::move(delay)), locale_(std::move(locale)), cycling_(Timer2.isActive())
{
    tick_ = QObject::connect(&Timer2_, &QTimer::timeout, &Timer2_, [this] { Timer2_Timer(); });
}

Acquisition::~Acquisition()
{
    QObject::disconnect(tick_);
}

void Acquisition::ReadModule(std::uint8_t Station, std::uint8_t FunctionCode, std::uint8_t AddressLow,
                             std::uint8_t RegisterCount, std::uint8_t AddressHigh)
{
    const QByteArray request =
        BuildReadRequest(module_, Station, FunctionCode,
                         static_cast<std::uint16_t>(AddressHigh << 8 | AddressLow), RegisterCount);
    // The count box is read again after the wait: the operator may have edited it meanwhile.
    const auto interpret = [this](const QByteArray& reply) {
        const BoxNumber count = WholeBoxNumber(view_.DataLengthText(), locale_, Rounding::HalvesToEven, 0,
                                               255, QStringLiteral("数据长度"));
        if (count.value)
            ShowData(reply, static_cast<std::uint8_t>(*count.value), locale_, view_, exchangeView_);
    };
    RunExchange(ProfileFor(ExchangeKind::MeasurementPoll), request, ReadReplyLength(RegisterCount), MSComm1_,
                exchangeView_, delay_, interpret);
}

void Acquisition::comDoOnce_Click()
{
    gate_.RunClick(QStringLiteral("comDoOnce"), [this] {
        if (const std::optional<PollSettings> settings = TakePollSettingsFromBoxes())
            Poll(*settings);
    });
}

void Acquisition::cmdOneM_Click()
{
    view_.SetCounterText(QStringLiteral("0"));
    const BoxNumber interval = WholeBoxNumber(view_.TimerSetText(), locale_, Rounding::HalvesToEven, 0, 65535,
                                              QStringLiteral("定时(ms)"));
    if (!interval.value) {
        Mark(IntervalBox, interval.reason);
        return;
    }
    Unmark(IntervalBox);
    Timer2_.setInterval(*interval.value);
    if (*interval.value == 0)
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
    });
}

std::optional<PollSettings> Acquisition::TakePollSettingsFromBoxes()
{
    const PollSettingsResult result = TakePollSettings(view_.PollBoxTexts(), locale_);
    for (const char* name : PollBoxNames) {
        const QString objectName = QString::fromLatin1(name);
        if (!result.settings && objectName == result.problem.objectName)
            Mark(objectName, result.problem.reason);
        else
            Unmark(objectName);
    }
    return result.settings;
}

void Acquisition::Poll(const PollSettings& settings)
{
    ReadModule(settings.PollStation, settings.PollFunction, static_cast<std::uint8_t>(settings.PollStart - 1),
               settings.PollCount, 0);
}

void Acquisition::Mark(const QString& objectName, const QString& reason)
{
    const auto shown = marked_.constFind(objectName);
    if (shown != marked_.constEnd() && *shown == reason)
        return;
    marked_.insert(objectName, reason);
    view_.MarkInvalid(objectName, reason);
}

void Acquisition::Unmark(const QString& objectName)
{
    if (marked_.remove(objectName))
        view_.ClearMark(objectName);
}
