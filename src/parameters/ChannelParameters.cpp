#include "parameters/ChannelParameters.h"

#include "boxes/BoxNumbers.h"
#include "codec/Frames.h"
#include "diagnostics/Verdict.h"
#include "exchange/Exchange.h"
#include "exchange/ExchangeGate.h"
#include "parameters/ParameterView.h"
#include "parameters/RangeChecks.h"
#include "parameters/RegisterMap.h"
#include "shared/ApplicationTitle.h"
#include "shared/MessageBoxes.h"
#include "texts/ParameterTexts.h"

#include <QStringList>

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

constexpr std::uint8_t ReadHoldingRegisters = 3;

// The read-back leaves the boxes and the lamp as the write left them.
class SilentView final : public ExchangeView {
public:
    void SetCommandText(const QString&) override {}
    void SetStateText(const QString&) override {}
    void BringToFront(Lamp) override {}
};

// The registers a row's decoding took, in order, for the exchange's record.
QList<std::uint16_t> TakenRegisters(const ChannelRegisters& registers)
{
    QList<std::uint16_t> taken;
    for (const std::optional<std::uint16_t>& v : registers) {
        if (!v)
            break;
        taken.append(*v);
    }
    return taken;
}

// A register as the grid would show it; its number where the grid shows none.
QString RegisterShown(int offset, std::uint16_t v)
{
    return RegisterText(offset, v).value_or(QString::number(v));
}

QString MismatchMessage(const WriteCheck& check)
{
    QStringList lines;
    const auto differs = check.Differs();
    for (int k = 0; k < RegistersPerChannel; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (differs[i])
            lines << ParameterTexts::MismatchLine(QString::fromUtf8(RegisterAt(k).caption),
                                                  RegisterShown(k, check.written[i]),
                                                  RegisterShown(k, *check.readBack[i]));
    }
    return ParameterTexts::MismatchMessage(check.channel + 1, lines);
}
// The write profile leaves RThreshold alone; this is only the length of the echo.
constexpr int WriteEchoLength = 8;
} // namespace

ChannelParameters::ChannelParameters(SerialComponent& MSComm1, ExchangeView& exchangeView,
                                     ExchangeRecords& records, ParameterView& view, MessageBoxes& boxes,
                                     ExchangeGate& gate, Delay delay, QLocale locale)
    : MSComm1_(MSComm1), exchangeView_(exchangeView), records_(records), view_(view), boxes_(boxes), gate_(gate),
      delay_(std::move(delay)), locale_(std::move(locale))
{
}

void ChannelParameters::cmdRead_Click(int Index)
{
    gate_.RunClick(QStringLiteral("cmdRead(%1)").arg(Index), [this, Index] { ReadChannel(Index); });
}

void ChannelParameters::CmdWrite_Click(int Index)
{
    gate_.RunClick(QStringLiteral("CmdWrite(%1)").arg(Index), [this, Index] { WriteChannel(Index); });
}

void ChannelParameters::cmdSetAsOne_Click()
{
    for (int Index = 1; Index < ChannelCount; ++Index) {
        for (int offset = 0; offset < RegistersPerChannel; ++offset)
            view_.SetParameterText(offset, Index, view_.ParameterText(offset, 0));
    }
}

bool ChannelParameters::ReadChannel(int Index, StationWarning warning)
{
    assert(Index >= 0 && Index < ChannelCount);
    // A station that is no byte is refused rather than replaced by the broadcast
    // address 0. The frame boxes are emptied first, as by every exchange, so
    // that no earlier frame stands beside the refusal.
    QString problem;
    const std::optional<std::uint8_t> station = StationByte(problem);
    if (!station) {
        exchangeView_.SetStateText(QString());
        exchangeView_.SetCommandText(QString());
        if (warning == StationWarning::Show)
            Warn(ParameterTexts::ReadNotSent(), problem);
        return false;
    }
    const QByteArray request =
        BuildReadRequest(*station, ReadHoldingRegisters, ChannelFirstRegister(Index), RegistersPerChannel);
    ExchangeSteps steps;
    steps.interpret = [this, Index, station](const QByteArray& reply) {
        const auto texts = ParameterReplyTexts(reply);
        for (std::size_t offset = 0; offset < texts.size(); ++offset) {
            if (texts[offset])
                view_.SetParameterText(static_cast<int>(offset), Index, *texts[offset]);
        }
        const ChannelRegisters registers = ParameterReplyRegisters(reply);
        lastRead_[static_cast<std::size_t>(Index)] = {*station, registers};
        return TakenRegisters(registers);
    };
    RunExchange(ProfileFor(ExchangeKind::ParameterRead), request, ReadReplyLength(RegistersPerChannel),
                MSComm1_, exchangeView_, delay_, records_, steps);
    return true;
}

bool ChannelParameters::WriteChannel(int Index)
{
    assert(Index >= 0 && Index < ChannelCount);
    // Range warnings never stop the write; each waits until the operator closes it.
    for (const RangeCheck& check : RangeChecks) {
        if (FailsRangeCheck(check, view_.ParameterText(check.offset, Index), locale_))
            boxes_.Show(QString::fromUtf8(check.message), ApplicationTitle, MessageIcon::None);
    }

    QStringList problems;
    QString stationProblem;
    const std::optional<std::uint8_t> station = StationByte(stationProblem);
    if (!station)
        problems << stationProblem;
    QByteArray data;
    for (int offset = 0; offset < RegistersPerChannel; ++offset) {
        const EncodedRegister encoded = EncodeRegister(offset, view_.ParameterText(offset, Index), locale_);
        if (encoded.value)
            AppendWord(data, *encoded.value);
        else
            problems << ParameterTexts::BoxProblem(Index + 1, QString::fromUtf8(RegisterAt(offset).caption),
                                                   encoded.reason);
    }
    if (!problems.isEmpty()) {
        Warn(ParameterTexts::WriteNotSent(), problems.join(QLatin1Char('\n')));
        return false;
    }
    const ExchangeOutcome outcome = Write(*station, ChannelFirstRegister(Index), RegistersPerChannel, data);
    exchangeView_.SetStateText(outcome.receivedText);
    if (outcome.sent && !outcome.cut)
        ReadBack(Index, *station, data, outcome);
    return outcome.sent;
}

void ChannelParameters::ReadBack(int Index, std::uint8_t station, const QByteArray& data, const ExchangeOutcome& write)
{
    WriteCheck check;
    check.channel = Index;
    check.station = station;
    LastRead& last = lastRead_[static_cast<std::size_t>(Index)];
    if (last.station == station)
        check.before = last.registers;
    for (int k = 0; k < RegistersPerChannel; ++k)
        check.written[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(
            static_cast<std::uint8_t>(data[2 * k]) << 8 | static_cast<std::uint8_t>(data[2 * k + 1]));
    check.writeSequence = write.record ? write.record->sequence : 0;

    SilentView silent;
    ExchangeSteps steps;
    steps.interpret = [&check](const QByteArray& reply) {
        check.readBack = ParameterReplyRegisters(reply);
        return TakenRegisters(check.readBack);
    };
    const QByteArray request =
        BuildReadRequest(station, ReadHoldingRegisters, ChannelFirstRegister(Index), RegistersPerChannel);
    const ExchangeOutcome read = RunExchange(ProfileFor(ExchangeKind::ParameterReadBack), request,
                                             ReadReplyLength(RegistersPerChannel), MSComm1_, silent, delay_,
                                             records_, steps);
    check.time = QDateTime::currentDateTime();
    if (!read.record) {
        check.readBack = {};
        check.reason = read.cut ? ParameterTexts::ReadBackCut() : ParameterTexts::ReadBackNotSent();
    } else if (read.record->verdict.kind != VerdictKind::Good) {
        check.readBackSequence = read.record->sequence;
        check.reason = DescribeVerdict(read.record->verdict);
    } else {
        check.readBackSequence = read.record->sequence;
        const auto differs = check.Differs();
        const bool mismatch = std::find(differs.cbegin(), differs.cend(), true) != differs.cend();
        check.verdict = mismatch ? CheckVerdict::Mismatch : CheckVerdict::Verified;
        last = {station, check.readBack};
    }
    if (checked_)
        checked_(check);
    if (check.verdict == CheckVerdict::Mismatch)
        boxes_.Show(MismatchMessage(check), ApplicationTitle, MessageIcon::Warning);
}

QString ChannelParameters::WriteRegisters(std::uint8_t Station, std::uint16_t Start, std::uint16_t Count,
                                          const QByteArray& Data)
{
    return Write(Station, Start, Count, Data).receivedText;
}

ExchangeOutcome ChannelParameters::Write(std::uint8_t Station, std::uint16_t Start, std::uint16_t Count,
                                         const QByteArray& Data)
{
    const QByteArray request = BuildWriteRequest(Station, Start, Count, Data);
    return RunExchange(ProfileFor(ExchangeKind::ParameterWrite), request, WriteEchoLength, MSComm1_,
                       exchangeView_, delay_, records_);
}

std::optional<std::uint8_t> ChannelParameters::StationByte(QString& problem) const
{
    const BoxNumber station = WholeBoxNumber(view_.StationText(), locale_, Rounding::HalvesToEven, 0, 255,
                                             QStringLiteral("设备地址"));
    if (!station.value) {
        problem = station.reason; // names the station box by its caption
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*station.value);
}

void ChannelParameters::Warn(const QString& notSent, const QString& problems)
{
    boxes_.Show(notSent + QLatin1Char('\n') + problems, ApplicationTitle, MessageIcon::Warning);
}
