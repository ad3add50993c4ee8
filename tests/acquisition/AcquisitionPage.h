#pragma once

#include "RecordingExchangeView.h"
#include "acquisition/AcquisitionView.h"

#include <QString>

#include <array>
#include <cstddef>
#include <map>

// The acquisition page of frmMain as the tests see it: the boxes' texts, the
// tiles, the counter, the marks, and the frame boxes and lamp of RecordingExchangeView.
// The counter is traced as "lblCounter=<text>".
class AcquisitionPage : public RecordingExchangeView, public AcquisitionView {
public:
    PollTexts texts{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("16")};
    QString timerSet = QStringLiteral("1000");
    std::array<QString, 4> readings{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0")};
    int counter = 0;
    std::map<AcquisitionBox, QString> marks; // reason shown on each box
    int markCalls = 0;

    PollTexts PollBoxTexts() const override { return texts; }
    QString DataLengthText() const override { return texts.count; }
    QString TimerSetText() const override { return timerSet; }
    QString CounterText() const override { return QString::number(counter); }
    void SetCounterText(const QString& text) override
    {
        counter = text.toInt();
        Trace(QStringLiteral("lblCounter=") + text);
    }
    void SetReading(int k, const QString& text) override
    {
        readings.at(static_cast<std::size_t>(k)) = text;
        Trace(QStringLiteral("txtValue1(%1)=%2").arg(k).arg(text));
    }
    void MarkInvalid(AcquisitionBox box, const QString& reason) override
    {
        ++markCalls;
        marks.insert_or_assign(box, reason);
    }
    void ClearMark(AcquisitionBox box) override { marks.erase(box); }
    bool Marked(AcquisitionBox box) const { return marks.count(box) > 0; }
};
