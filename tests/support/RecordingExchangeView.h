#pragma once

#include "exchange/Exchange.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Records what an exchange shows. When trace is set, every call is also
// appended to it ("txtCommand=...", "txtState=...", "Lamp=Yellow"),
// so that a test can check the order against the serial component's log.
class RecordingExchangeView : public ExchangeView {
public:
    QString command;
    QString state;
    QStringList commandTexts; // every text written to txtCommand, in order
    QStringList stateTexts;   // every text written to txtState, in order
    std::optional<Lamp> lamp;
    QStringList* trace = nullptr;

    static QString LampName(Lamp value)
    {
        switch (value) {
        case Lamp::NotConnected:
            return QStringLiteral("NotConnected");
        case Lamp::Yellow:
            return QStringLiteral("Yellow");
        case Lamp::Connected:
            return QStringLiteral("Connected");
        }
        return {};
    }

    void SetCommandText(const QString& text) override
    {
        command = text;
        commandTexts.append(text);
        Trace(QStringLiteral("txtCommand=") + text);
    }
    void SetStateText(const QString& text) override
    {
        state = text;
        stateTexts.append(text);
        Trace(QStringLiteral("txtState=") + text);
    }
    void BringToFront(Lamp value) override
    {
        lamp = value;
        Trace(QStringLiteral("Lamp=") + LampName(value));
    }

protected:
    void Trace(const QString& entry)
    {
        if (trace)
            trace->append(entry);
    }
};
