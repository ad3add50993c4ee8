/*
 * Stands in for the window's boxes: what start-up and the poll write is kept as text and handed
 * back when asked for, and what only a window could show is dropped. main gives the same object to
 * RunStartUp and then to Acquisition, so the station and data length that start-up sets are the
 * ones the polls read.
 */
#pragma once

#include "agent/AgentLog.h"

#include "acquisition/AcquisitionView.h"
#include "exchange/ExchangeView.h"
#include "startup/StartUp.h"

#include <QString>
#include <QStringList>


// The boxes the poll and start-up read and write, without a window: the
// presets of the acquisition page, what start-up fills in, and the interval.
class HeadlessBoxes final : public AcquisitionView, public StartUpView, public ExchangeView {
public:
    explicit HeadlessBoxes(int intervalMs) : interval_(QString::number(intervalMs)) {}

    // Only the station and the length can change here; the two texts between them are fixed.
    PollTexts PollBoxTexts() const override { return {station_, QStringLiteral("3"), QStringLiteral("1"), length_}; }
    QString DataLengthText() const override { return length_; }
    QString TimerSetText() const override { return interval_; }
    QString CounterText() const override { return counter_; }
    void SetCounterText(const QString& text) override { counter_ = text; }
    void SetReading(int, const QString&) override {}
    void MarkInvalid(AcquisitionBox, const QString& reason) override
    {
        // With no box to mark, the log line is the one place where the reason is told.
        Log(LogPriority::Error, QStringLiteral("settings_bad"), {}, reason);
    }
    void ClearMark(AcquisitionBox) override {}

    void SetStationText(const QString& text) override { station_ = text; }
    void SetDataLengthText(const QString& text) override { length_ = text; }
    QStringList BaudEntries() const override
    {
        return {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")};
    }
    void SelectBaudEntry(int) override {}
    QStringList PortEntries() const override
    {
        QStringList ports;
        for (int n = 1; n <= 25; ++n)
            ports << QStringLiteral("COM%1").arg(n);
        return ports;
    }
    void SelectPortEntry(int) override {}

    void SetCommandText(const QString&) override {}
    void SetStateText(const QString&) override {}
    void BringToFront(Lamp) override {}

private:
    QString interval_;
    // These presets stand until start-up or the poll sets other texts.
    QString station_ = QStringLiteral("2");
    QString length_ = QStringLiteral("16");
    QString counter_ = QStringLiteral("0");
};
