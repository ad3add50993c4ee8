#pragma once

#include "bus/ModelSignature.h"
#include "bus/ScanPlan.h"
#include "exchange/TickDelay.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class ExchangeRecords;
class SerialComponent;

// A station that answered, at the speed it answered at.
struct ScanFind {
    std::int32_t baud = 0;
    std::uint8_t station = 0;
    FoundModel model = FoundModel::OtherDevice;
    bool operator==(const ScanFind&) const = default;
};

Q_DECLARE_METATYPE(ScanFind)

struct ScanResult {
    QList<ScanFind> finds;
    bool stopped = false; // ended by Stop, by quitting or by a speed refused, before the plan's end
    QString problem;      // why it could not run, or not to the end; empty: no problem
};

// Probes the stations of a plan on the open port, speed by speed. Each probe
// waits as long as the speed needs for a reply to begin and goes on as soon
// as the whole frame has come. A station that answers is read once more to
// tell this model from another device. Every probe is told to the records
// as an exchange of its own. The port's line settings are put back at the end.
//
// Run holds the caller until the scan ends; its waits process events, so the
// windows stay live and Stop, from a click, ends it after the probe under way.
class BusScanner : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::int64_t()>; // microseconds

    // Without a clock, the monotonic clock.
    BusScanner(SerialComponent& port, ExchangeRecords& records, Delay delay, Clock clock = {},
               QObject* parent = nullptr);

    ScanResult Run(const ScanPlan& plan);
    void Stop() { stopRequested_ = true; }
    bool Running() const { return running_; }

signals:
    // After each station: probes done of all, and the longest the rest can take.
    void Progress(int done, int total, std::int64_t leftMicros);
    void Found(const ScanFind& find);
    // The scan took the line (true) or gave it back (false): no poll comes between.
    void LineHeld(bool held);

private:
    // The reply taken for request, empty when none began in time; false when
    // quitting cut the wait short.
    bool Probe(const QByteArray& request, std::int64_t waitMicros, std::int64_t gapMicros, QByteArray& reply);

    SerialComponent& port_;
    ExchangeRecords& records_;
    Delay delay_;
    Clock clock_;
    bool running_ = false;
    bool stopRequested_ = false;
};
