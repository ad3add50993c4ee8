#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

// Holding and input registers 0..99 of the Modbus TCP servers hold 1000 + their address.
constexpr int PeerRegisterBase = 1000;

// A server of a peer program on 127.0.0.1 and a free port, started by the
// test and ended with it.
class PeerProcess {
public:
    PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;
    ~PeerProcess() { Stop(); }

    // Starts program with args and waits up to 10 s until Port() takes connections.
    bool Start(const QString& program, const QStringList& args, QString* error);
    void Stop();
    int Port() const { return port_; }
    QString Folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

// ser2net in front of a device, in raw TCP or RFC 2217 mode.
bool StartSer2net(PeerProcess& peer, const QString& device, bool telnet, QString* error);
// pymodbus's Modbus TCP server, answering as the given unit ids only.
bool StartPymodbus(PeerProcess& peer, const QList<int>& units, QString* error);
// A Modbus TCP server on libmodbus, answering any unit id.
bool StartLibmodbusServer(PeerProcess& peer, QString* error);

// A half-duplex adapter that hears itself: a pseudo-terminal for the console
// whose every byte is sent back to it and passed on to the instrument's
// device; what the instrument sends reaches the console.
class EchoingAdapter {
public:
    EchoingAdapter() = default;
    EchoingAdapter(const EchoingAdapter&) = delete;
    EchoingAdapter& operator=(const EchoingAdapter&) = delete;
    ~EchoingAdapter();

    bool Start(const QString& instrumentDevice);
    QString DevicePath() const { return path_; } // the console opens this

private:
    void Run();

    int master_ = -1;
    int instrument_ = -1;
    int stop_[2] = {-1, -1};
    QString path_;
    std::thread thread_;
};
