#pragma once

#include <QString>

// The parameter grid and the station box as the row operations use them;
// frmMain implements it. offset is the register map offset (0 txtVoltageA ..
// 6 txtUnit), Index the channel (row) 0..3. The frame boxes go through ExchangeView.
class ParameterView {
public:
    virtual ~ParameterView() = default;

    virtual QString StationText() const = 0; // txtStationID on the acquisition page
    virtual QString ParameterText(int offset, int Index) const = 0;
    virtual void SetParameterText(int offset, int Index, const QString& text) = 0;
};
