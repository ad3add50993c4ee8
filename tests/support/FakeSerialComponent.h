#pragma once

#include "transport/SerialComponent.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Scripted serial component for unit tests. Every property access is logged in
// order ("CommPort=7", "Output=02 03 00", "InBufferCount?", "Input?"), refused
// ones included. It behaves like the classic control where tests rely on it:
// CommPort cannot change while the port is open, opening an open port is
// refused, and Output, Input and reading InBufferCount need an open port.
// Discarding (InBufferCount=0, OutBufferCount=0) is accepted on a closed port.
class FakeSerialComponent : public SerialComponent {
public:
    QStringList log;
    QSet<QString> refuse; // property names whose every access is refused

    bool open = false;
    std::int16_t port = 0;
    QString settings;
    int rThreshold = 0;
    int sThreshold = 0;
    int inputMode = 0;
    int inputLen = 0;
    QByteArray received; // the receive buffer

    QList<QByteArray> written;
    std::function<void(const QByteArray& request)> onOutput; // runs after Output is accepted

    QSet<int> unopenable;   // ports whose opening fails, as when another program holds them
    bool stickOpen = false; // closing fails: the port stays open
    QString refusal;        // what OpenRefusal() reads

    // Bytes land in the receive buffer; while the port is closed they are lost.
    void Arrive(const QByteArray& bytes);
    // The device goes away: the port reads closed and cannot be opened again.
    void Vanish();

    CommStatus SetCommPort(std::int16_t number) override;
    QString OpenRefusal() const override { return refusal; }
    std::int16_t CommPort() const override { return port; }
    CommStatus SetSettings(const QString& text) override;
    QString Settings() const override { return settings; }
    bool PortOpen() const override { return open; }
    CommStatus SetPortOpen(bool value) override;
    CommStatus SetInputMode(int mode) override;
    CommStatus SetInputLen(int length) override;
    CommStatus SetInBufferCount(int count) override;
    CommValue<int> InBufferCount() override;
    CommStatus SetOutBufferCount(int count) override;
    CommStatus SetSThreshold(int threshold) override;
    CommStatus SetRThreshold(int threshold) override;
    int RThreshold() const override { return rThreshold; }
    CommStatus SetOutput(const QByteArray& bytes) override;
    CommValue<QByteArray> Input() override;
    LineMoments Moments() const override { return moments; }

    LineMoments moments; // what Moments() reads; nothing by default

private:
    // Logs the access; returns the refusal when the property is refused.
    CommStatus Access(const QString& name, const QString& entry);
};
