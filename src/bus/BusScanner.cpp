/*
 * Searches the line for stations by sending probes at each speed and station number a plan lists.
 * Run steps through the plan and sets the speed, while Probe carries out one request and its wait
 * and publishes the exchange. A station that answers the measurement probe gets a second one for
 * its parameters, and the two replies together decide the model. Run holds the line from
 * LineHeld(true) to LineHeld(false) and puts the port's settings back in between.
 */
#include "bus/BusScanner.h"

#include "bus/NetworkWait.h"
#include "codec/LineTiming.h"
#include "codec/ReplyRegisters.h"
#include "codec/ReplyVerdict.h"
#include "exchange/ExchangeRecords.h"
#include "portpanel/PortOperations.h"
#include "shared/MonotonicClock.h"
#include "texts/BusTexts.h"
#include "transport/SerialComponent.h"

namespace {

// How often the port is looked at while a reply is awaited: the bytes come
// in with the event loop, so the wait ends within this of the last byte.
constexpr std::int32_t LookMs = 1;

// The registers of a good reply, for the record; none of any other.
QList<std::uint16_t> RegistersOf(const QByteArray& request, const QByteArray& reply)
{
    QList<std::uint16_t> registers;
    // The verdict comes first because the byte count in reply[2] can be relied on only in a good
    // reply. Each register takes two bytes, so a count of 32 gives 16 registers.
    if (JudgeReply(request, reply).kind != VerdictKind::Good)
        return registers;
    for (int k = 0; k < std::uint8_t(reply[2]) / 2; ++k)
        registers.append(RegisterInReply(reply, k).value_or(0));
    return registers;
}

} // namespace

BusScanner::BusScanner(SerialComponent& port, ExchangeRecords& records, Delay delay, Clock clock,
                       QObject* parent)
    : QObject(parent), port_(port), records_(records), delay_(std::move(delay)),
      clock_(clock ? std::move(clock) : Clock(MonotonicMicros))
{
}

bool BusScanner::Probe(const QByteArray& request, std::int64_t waitMicros, std::int64_t gapMicros,
                       QByteArray& reply)
{
    reply.clear();
    // Bytes still waiting from an earlier exchange would otherwise be read as the start of this
    // reply.
    port_.SetInBufferCount(0);
    const std::int64_t start = clock_();
    // A refused send is not a stop: the caller gets true with an empty reply, and no record is
    // published.
    if (!port_.SetOutput(request).ok())
        return true;
    std::int64_t lastArrival = start;
    bool cut = false;
    while (true) {
        const CommValue<QByteArray> input = port_.Input();
        const std::int64_t now = clock_();
        if (input.ok() && !input.value.isEmpty()) {
            reply += input.value;
            lastArrival = now;
        }
        // A complete reply ends the wait at once. A partial one needs both limits below to pass:
        // with a wait of 100 ms and a gap of 4 ms, a last byte at 99 ms keeps the loop going until
        // 103 ms, and one at 10 ms until 100 ms.
        if (IsComplete(JudgeReply(request, reply)))
            break;
        // Nothing began in time; or what began has fallen quiet for the gap.
        if (reply.isEmpty() ? now - start >= waitMicros
                            : now - lastArrival >= gapMicros && now - start >= waitMicros)
            break;
        // A false return from the delay means the wait was broken off. The exchange is then
        // unfinished, so it gets no record and the caller is told to end the scan.
        if (!delay_(LookMs)) {
            cut = true;
            break;
        }
    }
    if (!cut) {
        const LineMoments m = port_.Moments();
        records_.Publish(BuildRecord(ExchangeKind::ScanProbe, request, reply, {}, RegistersOf(request, reply),
                                     {m.discardedAt, m.written, m.drained, m.firstByte, m.lastByte},
                                     m.discarded));
    }
    return !cut;
}

ScanResult BusScanner::Run(const ScanPlan& plan)
{
    ScanResult result;
    // Both refusals return before LineHeld(true), so listeners never see a hold without its
    // release. Once the line is held, the loop is left by break so that the clean-up at the end
    // runs.
    if (const std::optional<QString> problem = ScanPlanProblem(plan)) {
        result.problem = *problem;
        return result;
    }
    if (!port_.PortOpen()) {
        result.problem = BusTexts::PortClosed();
        return result;
    }
    running_ = true;
    // Clears a request left from before, which would end this scan ahead of its first probe.
    stopRequested_ = false;
    emit LineHeld(true);
    const QString settingsBefore = port_.Settings();
    // Zero stands for no speed set yet, so the first probe sets its own even if the port already
    // runs at it. Later probes touch the port only when the plan's speed changes.
    std::int32_t speed = 0;
    const int total = plan.ProbeCount();
    for (int probe = 0; probe < total; ++probe) {
        if (stopRequested_) {
            result.stopped = true;
            break;
        }
        if (plan.SpeedOfProbe(probe) != speed) {
            speed = plan.SpeedOfProbe(probe);
            // Probes at a speed the port did not take would report finds at the wrong one.
            if (const CommStatus set = port_.SetSettings(LineSettingsText(speed)); !set.ok()) {
                result.problem = BusTexts::SpeedRefused(speed, set.error);
                result.stopped = true;
                break;
            }
        }
        const auto station = static_cast<std::uint8_t>(plan.StationOfProbe(probe));
        const std::int64_t wait = WithNetwork(ProbeWaitMicros(plan, speed), port_.NetworkDelayMicros());
        const std::int64_t gap = FrameGapMicros(speed, plan.characterBits);
        const QByteArray measurementProbe = MeasurementProbe(station);
        QByteArray measurement;
        bool going = Probe(measurementProbe, wait, gap, measurement);
        // A silent station costs one wait instead of two. If the second probe is cut, the station
        // is not reported, since its model was not settled.
        if (going && StationAnswered(measurementProbe, measurement)) {
            QByteArray parameters;
            going = Probe(ParameterProbe(station), wait, gap, parameters);
            if (going) {
                const bool thisModel = HasModelSignature(station, measurement, parameters);
                const ScanFind find{speed, station,
                                    thisModel ? FoundModel::ThisModel : FoundModel::OtherDevice};
                result.finds.append(find);
                emit Found(find);
                if (plan.firstOnly) {
                    // The break skips the progress signal at the loop's end, so this one is sent
                    // here, with no time remaining. The result does not count as stopped.
                    emit Progress(probe + 1, total, 0);
                    break;
                }
            }
        }
        if (!going) {
            result.stopped = true;
            break;
        }
        emit Progress(probe + 1, total, RemainingMicros(plan, probe + 1));
    }
    // Also reached after a stop or a refused speed, so the port does not stay at a scan speed.
    if (port_.Settings() != settingsBefore)
        port_.SetSettings(settingsBefore);
    // Cleared before the signal, so a directly connected slot already finds the scan over.
    running_ = false;
    emit LineHeld(false);
    return result;
}
