/*
 * Drives one serial device through QSerialPort and turns its ready and error signals into the
 * arrived and lost events. Once Open has succeeded, Write sends, Pull moves what the system holds
 * into the port's buffer and Take empties that buffer.
 */
#pragma once

#include "transport/DrainWatch.h"
#include "transport/LineBackend.h"

#include <QObject>
#include <QSerialPort>

#include <functional>

// A local serial device through QSerialPort.
class SerialBackend : public QObject, public LineBackend {
    Q_OBJECT

public:
    // Tells an operator why the device could not be opened, from the port's own error.
    using Explainer = std::function<void(QSerialPort::SerialPortError error, const QString& text)>;

    SerialBackend(QString device, Events events, Explainer explain);

    CommStatus Open(const LineSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return serial_.isOpen(); }
    CommStatus Apply(const LineSettings& settings) override;
    CommStatus Write(const QByteArray& frame) override;
    void Pull() override;
    QByteArray Take() override { return serial_.readAll(); }
    CommStatus DiscardInput() override;
    CommStatus DiscardOutput() override;
    void WatchDrain() override { drain_.Watch(serial_.handle()); }
    std::optional<std::int64_t> Drained() const override { return drain_.Drained(); }

private:
    bool Set(const LineSettings& settings);

    QString device_;
    Events events_;
    Explainer explain_;
    QSerialPort serial_;
    // Last settings given to Open or accepted by Apply; Apply sets them again when the port
    // refuses a change.
    LineSettings settings_;
    DrainWatch drain_;
};
