#pragma once

#include "EventLog.h"
#include "Faults.h"
#include "Options.h"
#include "Pty.h"
#include "Registers.h"
#include "Responder.h"

#include <modbus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The Modbus RTU slaves on the master side of the pseudo-terminal: one or
// more stations, each with registers of its own. libmodbus takes the requests
// off the line; each station's Responder builds its replies, and the faults
// are applied to them before they go on the line.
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
    struct Station {
        Station(int at, const SimOptions& options, int position, Registers::Model model);
        int address;
        Registers registers;
        Responder responder;
    };

    bool OpenLine(std::string& error);
    Station* Find(int address);
    // The length of a whole request for a station other than the line's
    // first, its check value checked; 0 when it does not check.
    int Checked(const std::uint8_t* request);
    void Serve(Station& station, const std::uint8_t* request, int length, std::int64_t arrived);
    void Broadcast(const std::uint8_t* request, int length, std::int64_t arrived);
    Faults CurrentFaults();
    // False when asked to stop before the deadline.
    bool WaitUntil(std::int64_t micros);
    bool Write(const std::vector<std::uint8_t>& bytes);

    const SimOptions& options_;
    Pty& pty_;
    EventLog& log_;
    int stopFd_;
    std::vector<std::unique_ptr<Station>> stations_;
    modbus_t* ctx_ = nullptr;   // frames the requests on the line
    modbus_t* check_ = nullptr; // checks a request for another station, handed over a pipe
    int checkPipe_[2] = {-1, -1};
    std::int64_t start_ = 0;
    int afterWrite_ = -1; // the station last written to: a read from it now is its read-back
};
