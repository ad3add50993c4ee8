#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class ChannelParameters;
class ExchangeGate;
class MessageBoxes;
class QTimer;

// "读所有参数" and "写入所有参数": one channel per tick of Timer1, in the order 0..3.
class ParameterBatch {
public:
    static constexpr int BatchInterval = 600; // ms

    // Sets Timer1's interval and connects its timeout to Timer1_Timer. A
    // write batch that could not write every channel says which in boxes.
    ParameterBatch(ChannelParameters& channels, ExchangeGate& gate, QTimer& Timer1, MessageBoxes& boxes);
    ~ParameterBatch();
    ParameterBatch(const ParameterBatch&) = delete;
    ParameterBatch& operator=(const ParameterBatch&) = delete;

    // Start a batch, or start a running one over from channel 0. Timer1 is
    // restarted, so the first channel comes one full interval after the click.
    void cmdReadAll_Click();
    void cmdWriteAll_Click();

    // One channel. A tick that finds the previous channel still running (its
    // wait, or a range warning still open) is skipped and the channel stays due;
    // one that finds another exchange under way runs right after it.
    void Timer1_Timer();

    std::int16_t BatchChannel() const { return BatchChannel_; } // 0..3 while running, 4 after a batch
    const QString& BatchMode() const { return BatchMode_; }     // "READ", "WRITE", empty before the first

private:
    void Start(const QString& mode);
    void Step();

    ChannelParameters& channels_;
    ExchangeGate& gate_;
    QTimer& Timer1_;
    MessageBoxes& boxes_;
    QMetaObject::Connection tick_;
    std::int16_t BatchChannel_ = 0;
    QString BatchMode_;
    std::uint32_t started_ = 0;  // counts starts, so that a step can tell that a click restarted the batch
    bool stepping_ = false;      // a channel's row operation is running
    bool stationWarned_ = false; // this batch has said that its station is no byte
    QStringList unwritten_;      // channels of this write batch, from 1, whose write did not go out
};
