#pragma once

#include "exchange/Exchange.h"
#include "exchange/TickDelay.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

class ExchangeGate;
class ExchangeRecords;
class ExchangeView;
class MessageBoxes;
class ParameterView;
class SerialComponent;

// Reading and writing one channel's row of the parameter grid. Every reference
// must outlive this object; frmMain owns them all.
class ChannelParameters {
public:
    // Every read and write whose request went out is told to records.
    ChannelParameters(SerialComponent& MSComm1, ExchangeView& exchangeView, ExchangeRecords& records,
                      ParameterView& view, MessageBoxes& boxes, ExchangeGate& gate, Delay delay, QLocale locale);

    // "读参数" and "写参数" of row Index (0..3); a click during a running
    // exchange is queued and runs right after it.
    void cmdRead_Click(int Index);
    void CmdWrite_Click(int Index);

    // "所有通道设置成与通道1相同": row 0's texts into rows 1..3 as they are; nothing is sent.
    void cmdSetAsOne_Click();

    // Whether a read refused for its station says so in a box: a batch says it once.
    enum class StationWarning { Show, Quiet };

    // The row operations themselves, for a caller that already holds the gate.
    // ReadChannel returns false when the station is no byte and nothing was sent.
    bool ReadChannel(int Index, StationWarning warning = StationWarning::Show);
    // Returns whether the write went out: not when a box is refused or the port is closed.
    bool WriteChannel(int Index);

    // Writes Count registers from Start (function 16) and returns the received
    // frame text: empty when the port is closed or nothing arrived.
    // Precondition: 2 x Count fits in one byte and Data holds that many bytes.
    QString WriteRegisters(std::uint8_t Station, std::uint16_t Start, std::uint16_t Count,
                           const QByteArray& Data);

private:
    ExchangeOutcome Write(std::uint8_t Station, std::uint16_t Start, std::uint16_t Count, const QByteArray& Data);
    std::optional<std::uint8_t> StationByte(QString& problem) const;
    void Warn(const QString& notSent, const QString& problems);

    SerialComponent& MSComm1_;
    ExchangeView& exchangeView_;
    ExchangeRecords& records_;
    ParameterView& view_;
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    Delay delay_;
    QLocale locale_;
};
