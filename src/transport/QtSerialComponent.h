#pragma once

#include "transport/DrainWatch.h"
#include "transport/LineMoments.h"
#include "transport/LineSettings.h"
#include "transport/SerialComponent.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <cstdint>
#include <functional>

// The serial component on QSerialPort. "COM<n>" is resolved through ports.set
// of the application folder when the port is opened. Nothing here blocks:
// reads and writes take and give what the system holds at that moment.
class QtSerialComponent : public QObject, public SerialComponent {
    Q_OBJECT

public:
    explicit QtSerialComponent(QString appFolder, QObject* parent = nullptr);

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

    // The device the port was last opened on.
    QString DeviceName() const { return device_; }
    LineMoments Moments() const override;

    // Tells an operator why COM<number> could not be opened, from the port's
    // own error; what OpenRefusal() then reads.
    using RefusalExplainer =
        std::function<QString(std::int16_t number, QSerialPort::SerialPortError error, const QString& text)>;
    void SetRefusalExplainer(RefusalExplainer explainer) { explainer_ = std::move(explainer); }
    QString OpenRefusal() const override { return refusal_; }

signals:
    // The port was opened or closed, or its device went away.
    void PortOpenChanged();
    // The device of the open port went away and the port is closed now.
    void Vanished();

private:
    void OnError(QSerialPort::SerialPortError error);
    void CloseVanished();
    CommStatus Open();
    CommStatus Close();
    bool Apply(const LineSettings& settings);
    void TakeWhatArrived();
    void StampArrival();

    QString appFolder_;
    QSerialPort serial_;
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
    DrainWatch drain_;
};
