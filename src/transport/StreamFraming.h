#pragma once

#include "transport/LineSettings.h"

#include <QByteArray>
#include <QString>

// What a network line does to the RTU frames on their way: nothing for a
// raw serial server, telnet for RFC 2217, an MBAP header for Modbus TCP.
class StreamFraming {
public:
    virtual ~StreamFraming() = default;
    // Sent once connected, and again when the settings change.
    virtual QByteArray SettingsOut(const LineSettings&) { return {}; }
    // The bytes that carry one RTU request.
    virtual QByteArray Out(const QByteArray& frame) = 0;
    // The RTU bytes in what came; answer gets what must go back at once.
    virtual QByteArray In(const QByteArray& stream, QByteArray& answer) = 0;
    // Drops what is held of a message in the middle.
    virtual void Discard() {}
    // What the far end did wrong last; empty if nothing.
    virtual QString Note() const { return {}; }
};

// RTU frames as they are: a serial server in raw TCP mode.
class RawFraming : public StreamFraming {
public:
    QByteArray Out(const QByteArray& frame) override { return frame; }
    QByteArray In(const QByteArray& stream, QByteArray&) override { return stream; }
};
