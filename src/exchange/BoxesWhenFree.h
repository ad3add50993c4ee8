#pragma once

#include "exchange/ExchangeGate.h"
#include "shared/MessageBoxes.h"

// The boxes of windows beside the main one (the traffic log, the trend, the
// port map, recording): each is shown once no operation holds the gate, from
// the event loop, so that it never stands in an exchange's wait. Show returns
// at once when the box has to wait.
class BoxesWhenFree final : public MessageBoxes {
public:
    BoxesWhenFree(MessageBoxes& boxes, ExchangeGate& gate) : boxes_(boxes), gate_(gate) {}

    void Show(const QString& prompt, const QString& title, MessageIcon icon) override
    {
        gate_.WhenFree(QString(), [this, prompt, title, icon] { boxes_.Show(prompt, title, icon); });
    }

private:
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
};
