#pragma once

#include "RecordingExchangeView.h"
#include "acquisition/AcquisitionView.h"

#include <QHash>
#include <QString>

#include <array>

// The acquisition page of frmMain as the tests see it: the boxes' texts, the
// tiles, the marks, and the frame boxes, lamp and counter of RecordingExchangeView.
class AcquisitionPage : public RecordingExchangeView, public AcquisitionView {
public:
    PollTexts texts{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("16")};
    QString timerSet = QStringLiteral("1000");
    std::array<QString, 4> readings{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0")};
    QHash<QString, QString> marks; // objectName -> reason shown on the box
    int markCalls = 0;

    PollTexts PollBoxTexts() const override { return texts; }
    QString DataLengthText() const override { return texts.count; }
    QString TimerSetText() const override { return timerSet; }
    QString CounterText() const override { return QString::number(counter); }
    void SetCounterText(const QString& text) override { counter = text.toInt(); }
    void SetReading(int k, const QString& text) override { readings.at(k) = text; }
    void MarkInvalid(const QString& objectName, const QString& reason) override
    {
        ++markCalls;
        marks.insert(objectName, reason);
    }
    void ClearMark(const QString& objectName) override { marks.remove(objectName); }
};
