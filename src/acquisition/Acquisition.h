#pragma once

#include "acquisition/PollSettings.h"
#include "link/TickDelay.h"

#include <QHash>
#include <QLocale>
#include <QMetaObject>
#include <QString>

#include <cstdint>
#include <optional>

class AcquisitionView;
class ExchangeGate;
class ExchangeView;
class QTimer;
class SerialComponent;
struct Module1;

// The measurement poll and its three buttons and timer. Every reference must
// outlive this object; frmMain owns them all.
class Acquisition {
public:
    // Connects Timer2's timeout to Timer2_Timer. Exchanges wait through delay,
    // numbers are read with locale (QLocale::system() in the console).
    Acquisition(SerialComponent& MSComm1, Module1& module, ExchangeView& exchangeView, AcquisitionView& view,
                ExchangeGate& gate, QTimer& Timer2, Delay delay, QLocale locale);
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

    // Timer2's on state. Interval 0 is on without ticking: QTimer would fire
    // continuously at 0, so it is left stopped while this reads true.
    bool Cycling() const { return cycling_; }

private:
    std::optional<PollSettings> TakePollSettingsFromBoxes();
    void Poll(const PollSettings& settings);
    void Mark(const QString& objectName, const QString& reason);
    void Unmark(const QString& objectName);

    SerialComponent& MSComm1_;
    Module1& module_;
    ExchangeView& exchangeView_;
    AcquisitionView& view_;
    ExchangeGate& gate_;
    QTimer& Timer2_;
    Delay delay_;
    QLocale locale_;
    QMetaObject::Connection tick_;
    bool cycling_ = false;
    QHash<QString, QString> marked_; // objectName -> reason shown: the view hears only of changes
};
