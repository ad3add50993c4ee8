#pragma once

#include "transport/StreamFraming.h"

#include <optional>

// RFC 2217: the serial server's port set over telnet's COM-PORT-OPTION.
// Data travels in binary mode, each 0xFF doubled; the server's answers to
// the settings are read back, and a speed it did not take is noted.
class TelnetComPort : public StreamFraming {
public:
    QByteArray SettingsOut(const LineSettings& settings) override;
    QByteArray Out(const QByteArray& frame) override;
    QByteArray In(const QByteArray& stream, QByteArray& answer) override;
    QString Note() const override { return note_; }
    // The speed the server says its port runs at, once it said so.
    std::optional<qint32> FarSpeed() const { return farSpeed_; }

private:
    void Option(std::uint8_t command, std::uint8_t option, QByteArray& answer);
    void Subnegotiation();

    enum class State { Data, Iac, Command, Sub, SubIac };
    State state_ = State::Data;
    std::uint8_t command_ = 0;
    QByteArray sub_;
    bool greeted_ = false;
    qint32 asked_ = 0;
    std::optional<qint32> farSpeed_;
    QString note_;
};
