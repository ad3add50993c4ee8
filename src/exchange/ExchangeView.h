#pragma once

#include <QByteArray>
#include <QString>

enum class Lamp { NotConnected, Yellow, Connected };

// What an exchange shows: the two frame boxes and the lamp. The main window
// implements it.
class ExchangeView {
public:
    virtual ~ExchangeView() = default;
    virtual void SetCommandText(const QString& text) = 0; // txtCommand: sent frame
    virtual void SetStateText(const QString& text) = 0;   // txtState: received frame
    virtual void BringToFront(Lamp lamp) = 0;
};
