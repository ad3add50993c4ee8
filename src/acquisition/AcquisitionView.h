#pragma once

#include "acquisition/PollSettings.h"

#include <QString>

// The acquisition page as the poll and its controls use it; frmMain implements
// it. The frame boxes and the lamp go through ExchangeView.
class AcquisitionView {
public:
    virtual ~AcquisitionView() = default;

    virtual PollTexts PollBoxTexts() const = 0; // the four boxes of Frame10
    virtual QString DataLengthText() const = 0; // txtDataLength, read again after the poll's wait
    virtual QString TimerSetText() const = 0;   // txtTimerSet(0)

    virtual QString CounterText() const = 0; // lblCounter
    virtual void SetCounterText(const QString& text) = 0;

    // txtValue1(k), k = 0..3: the reading, in black.
    virtual void SetReading(int k, const QString& text) = 0;

    // A box whose text cannot be used: shown on the box itself, not in a modal
    // box, so that a cyclic poll keeps going while the operator corrects it.
    virtual void MarkInvalid(AcquisitionBox box, const QString& reason) = 0;
    virtual void ClearMark(AcquisitionBox box) = 0;
};
