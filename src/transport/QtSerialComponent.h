#pragma once

#include "transport/EchoFilter.h"
#include "transport/LineBackend.h"
#include "transport/LineMoments.h"
#include "transport/LineSettings.h"
#include "transport/SerialComponent.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The serial component. "COM<n>" is resolved through ports.set of the
// application folder when the port is opened, to a local device or a line on
// the network; the backend table picks what reaches it. Nothing here blocks
// but a network line's opening, bounded: reads and writes take and give what
// the system holds at that moment.
class QtSerialComponent : public QObject, public SerialComponent {
    Q_OBJECT

public:
    explicit QtSerialComponent(QString appFolder, QObject* parent = nullptr);
    ~QtSerialComponent() override;

    CommStatus SetCommPort(std::int16_t number) override;
    std::int16_t CommPort() const override { return portNumber_; }
    CommStatus SetSettings(const QString& settings) override;
    QString Settings() const override { return settingsText_; }
    bool PortOpen() const override;
    CommStatus SetPortOpen(bool open) override;
    CommStatus SetInputMode(int mode) override;
    CommStatus SetInputLen(int length) override;
    CommStatus SetInBufferCount(int count) override;
    CommValue<int> InBufferCount() override;
    CommStatus SetOutBufferCount(int count) override;
    CommStatus SetSThreshold(int threshold) override;
    CommStatus SetRThreshold(int threshold) override;
    int RThreshold() const override { return rThreshold_; }
    CommStatus SetOutput(const QByteArray& bytes) override;
    CommValue<QByteArray> Input() override;

    // The device or network address the port was last opened on.
    QString DeviceName() const { return device_; }
    LineMoments Moments() const override;
    bool Echoing() const override { return echo_.Echoing(); }
    QString LineNote() const override;
    std::int64_t NetworkDelayMicros() const override;

    // Tells an operator why COM<number> could not be opened, from the port's
    // own error; what OpenRefusal() then reads.
    using RefusalExplainer =
        std::function<QString(std::int16_t number, QSerialPort::SerialPortError error, const QString& text)>;
    void SetRefusalExplainer(RefusalExplainer explainer) { explainer_ = std::move(explainer); }
    QString OpenRefusal() const override { return refusal_; }

signals:
    // The port was opened or closed, or its device went away.
    void PortOpenChanged();
    // The device of the open port went away (or the peer of a network line
    // ended the connection) and the port is closed now.
    void Vanished();
    // The line began or ceased to echo the requests.
    void EchoingChanged();

private:
    void Lost();
    void CloseVanished();
    CommStatus Open();
    CommStatus Close();
    void TakeWhatArrived();
    void Arrived(const QByteArray& bytes, std::int64_t at);
    void Absorb(const EchoFilter::Released& released);
    bool LineOpen() const { return line_ && line_->IsOpen(); }
    bool HoldsLastBytes() const;

    QString appFolder_;
    std::unique_ptr<LineBackend> line_;
    bool network_ = false;
    QString device_;
    RefusalExplainer explainer_;
    QString refusal_;
    std::int16_t portNumber_ = 1;
    QString settingsText_ = QStringLiteral("9600,N,8,1");
    LineSettings lineSettings_;
    int inputLen_ = 0;
    int rThreshold_ = 0;
    bool vanished_ = false;
    bool closeQueued_ = false;
    LineMoments moments_;
    EchoFilter echo_;
    QByteArray inbox_;
    // Smoothed time from a request written to its first byte back, on a network line.
    std::int64_t roundTrip_ = 0;
    bool roundTripSampled_ = true;
};
