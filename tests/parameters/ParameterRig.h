#pragma once

#include "WireBytes.h"
#include "exchange/ExchangeGate.h"
#include "exchange/ExchangeRecords.h"
#include "parameters/ChannelParameters.h"

#include "FakeSerialComponent.h"
#include "ParameterPage.h"
#include "RecordingMessageBoxes.h"

#include <QByteArray>
#include <QList>

#include <functional>

// The parameter page with an instrument behind a fake port. The scripted
// delay stands for the exchange's wait: onDelay runs inside it.
struct ParameterRig {
    FakeSerialComponent port;
    ParameterPage page;
    RecordingMessageBoxes boxes;
    ExchangeGate gate;
    QList<int> waits;
    std::function<void(int)> onDelay;
    ExchangeRecords records;
    ChannelParameters channels{port,
                               page,
                               records,
                               page,
                               boxes,
                               gate,
                               [this](std::int32_t ms) {
                                   waits << ms;
                                   if (onDelay)
                                       onDelay(ms);
                                   return true;
                               },
                               QLocale::c()};

    // reply(request) is what the instrument sends back to each request.
    explicit ParameterRig(std::function<QByteArray(const QByteArray&)> reply = {})
    {
        port.open = true;
        port.onOutput = [this, reply](const QByteArray& request) {
            if (reply)
                port.Arrive(reply(request));
        };
    }
};
