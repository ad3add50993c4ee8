#pragma once

#include "exchange/ExchangeGate.h"
#include "shared/MessageBoxes.h"

// The message boxes of the operations that hold the gate. Each box is shown
// with the gate open, so that cyclic polling goes on behind a range warning
// or "Save successfully" while the operation waits for the operator.
class BoxesOutsideGate final : public MessageBoxes {
public:
    BoxesOutsideGate(MessageBoxes& boxes, ExchangeGate& gate) : boxes_(boxes), gate_(gate) {}

    void Show(const QString& prompt, const QString& title, MessageIcon icon) override
    {
        gate_.Outside([&] { boxes_.Show(prompt, title, icon); });
    }

private:
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
};
