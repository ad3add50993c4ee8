#pragma once

#include "EventLog.h"
#include "Faults.h"
#include "Options.h"
#include "Pty.h"
#include "Registers.h"
#include "Responder.h"

#include <modbus.h>

#include <cstdint>
#include <string>
#include <vector>

// The Modbus RTU slave on the master side of the pseudo-terminal. libmodbus
// takes the requests off the line; the Responder builds each reply, and the
// faults are applied to it before it goes on the line.
class Slave {
public:
    Slave(const SimOptions& options, Pty& pty, EventLog& log, int stopFd);
    Slave(const Slave&) = delete;
    Slave& operator=(const Slave&) = delete;
    ~Slave();

    bool Init(std::string& error);

    // Serves requests until stopFd becomes readable (true) or the line fails (false).
    bool Run();

private:
    void Serve(const std::uint8_t* request, int length, std::int64_t arrived);
    Faults CurrentFaults();
    // False when asked to stop before the deadline.
    bool WaitUntil(std::int64_t micros);
    bool Write(const std::vector<std::uint8_t>& bytes);

    const SimOptions& options_;
    Pty& pty_;
    EventLog& log_;
    int stopFd_;
    Registers registers_;
    Responder responder_;
    modbus_t* ctx_ = nullptr;
    std::int64_t start_ = 0;
    bool afterWrite_ = false; // the last request was a write: a read now is its read-back
};
