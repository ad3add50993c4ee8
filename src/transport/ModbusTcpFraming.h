#pragma once

#include "codec/MbapReader.h"
#include "transport/StreamFraming.h"

#include <cstdint>

// Modbus TCP to a gateway: each RTU request goes as an MBAP message under a
// transaction id of its own, the station as unit id; each reply comes back
// as the RTU frame it stands for, so it is judged as a serial line's. A
// reply to an earlier request is dropped; one whose header cannot be right
// is handed on as it came, to be judged bad.
class ModbusTcpFraming : public StreamFraming {
public:
    QByteArray Out(const QByteArray& frame) override;
    QByteArray In(const QByteArray& stream, QByteArray& answer) override;
    void Discard() override { reader_.Clear(); }
    QString Note() const override { return note_; }

private:
    MbapReader reader_;
    std::uint16_t transaction_ = 0;
    QString note_;
};
