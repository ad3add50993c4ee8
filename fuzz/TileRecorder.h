#pragma once

#include "acquisition/AcquisitionView.h"
#include "acquisition/DoData.h"

// Records what reaches the tiles. The count box reads as dataLength, the text
// a poll takes its register count from after the wait.
class TileRecorder : public AcquisitionView {
public:
    Readings tiles;
    int readingsSet = 0;
    QString dataLength;

    PollTexts PollBoxTexts() const override { return {}; }
    QString DataLengthText() const override { return dataLength; }
    QString TimerSetText() const override { return {}; }
    QString counter; // lblCounter
    QString CounterText() const override { return counter; }
    void SetCounterText(const QString& text) override { counter = text; }
    void SetReading(int k, const QString& text) override
    {
        tiles.at(static_cast<std::size_t>(k)) = text;
        ++readingsSet;
    }
    void MarkInvalid(AcquisitionBox, const QString&) override {}
    void ClearMark(AcquisitionBox) override {}
};
