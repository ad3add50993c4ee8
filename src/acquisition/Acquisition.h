#pragma once

#include "acquisition/DoData.h"
#include "acquisition/PollSettings.h"
#include "exchange/TickDelay.h"

#include <QByteArray>

#include <QLocale>
#include <QMetaObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class AcquisitionView;
class ExchangeGate;
class ExchangeRecords;
class ExchangeView;
class QTimer;
class SerialComponent;

// The measurement poll and its three buttons and timer. Every reference must
// outlive this object; frmMain owns them all.
class Acquisition {
public:
    // Connects Timer2's timeout to Timer2_Timer. Exchanges wait through delay,
    // numbers are read with locale (QLocale::system() in the console).
    // Every poll whose request went out is told to records.
    Acquisition(SerialComponent& MSComm1, ExchangeView& exchangeView, ExchangeRecords& records,
                AcquisitionView& view, ExchangeGate& gate, QTimer& Timer2, Delay delay, QLocale locale);
    ~Acquisition();
    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;

    // One measurement poll; AddressHigh:AddressLow is the first register address, counted from 0.
    void ReadModule(std::uint8_t Station, std::uint8_t FunctionCode, std::uint8_t AddressLow,
                    std::uint8_t RegisterCount, std::uint8_t AddressHigh);

    void comDoOnce_Click();   // "单次": one poll, queued behind a running exchange
    void cmdOneM_Click();     // "循环": counter to 0, interval from txtTimerSet(0), Timer2 on
    void cmdStopOnce_Click(); // "停止": Timer2 off, counter to 0
    void Timer2_Timer();      // one cyclic poll; dropped while an exchange runs

    // Runs after each cyclic poll, inside the gate the tick holds, with the
    // poll's settings: the bus's reads of the other stations.
    void SetAfterCyclicPoll(std::function<void(const PollSettings&)> after) { afterCyclicPoll_ = std::move(after); }

    // The agent's pace: each poll goes on at its reply's last byte (waiting
    // through await), and the interval is kept from one poll's due moment to
    // the next, a poll that overran it followed at once by the next rather
    // than by a later tick; at 0 the polls follow one another as fast as the
    // line allows. The window keeps its fixed waits and dropped ticks.
    void SetLinePaced(AwaitEvents await);

    // Timer2's on state. Interval 0 is on without ticking: QTimer would fire
    // continuously at 0, so it is left stopped while this reads true.
    bool Cycling() const { return cycling_; }

private:
    std::optional<PollSettings> TakePollSettingsFromBoxes();
    void Poll(const PollSettings& settings);
    void AdvanceCounter();
    void ScheduleNextPacedPoll();
    void Mark(AcquisitionBox box, const QString& reason);
    void Unmark(AcquisitionBox box);

    SerialComponent& MSComm1_;
    ExchangeView& exchangeView_;
    ExchangeRecords& records_;
    AcquisitionView& view_;
    ExchangeGate& gate_;
    QTimer& Timer2_;
    Delay delay_;
    QLocale locale_;
    QMetaObject::Connection tick_;
    bool cycling_ = false;
    std::function<void(const PollSettings&)> afterCyclicPoll_;
    AwaitEvents paced_;              // set: at the line's pace
    std::int64_t intervalMicros_ = 0; // paced: the interval kept
    std::int64_t dueMicros_ = 0;      // paced: when the running or next poll was due
    std::map<AcquisitionBox, QString> marked_; // reason shown on each box: the view hears only of changes
};
