#pragma once

#include <QByteArray>
#include <QString>

// The plainest master there is: the device opened in raw mode, frames written
// and read as bytes, so a test states exactly what travels on the wire.
class RawMaster {
public:
    explicit RawMaster(const QString& device);
    RawMaster(const RawMaster&) = delete;
    RawMaster& operator=(const RawMaster&) = delete;
    ~RawMaster();

    bool IsOpen() const { return fd_ >= 0; }
    bool Send(const QByteArray& frame);
    // The bytes that arrive until length have come or timeoutMs has passed.
    QByteArray Receive(qsizetype length, int timeoutMs);

private:
    int fd_ = -1;
};
