#pragma once

#include "Registers.h"

#include <modbus.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Turns one request frame into the instrument's reply, framed by libmodbus.
// The request may be any bytes of any length: only a frame whose length is
// the one its function needs is answered, so nothing past it is ever read.
class Responder {
public:
    // pauseMicros: how long libmodbus waits before refusing a bad quantity,
    // so that the rest of a garbled request has passed.
    Responder(int station, Registers& registers, int pauseMicros);
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    ~Responder();

    bool Init(std::string& error);

    // The reply to request (check value included, not checked here); empty:
    // no reply. wrongStation answers as the next station up.
    std::vector<std::uint8_t> Reply(const std::uint8_t* request, std::size_t length, bool wrongStation);

private:
    int station_;
    Registers& registers_;
    int pauseMicros_;
    modbus_t* ctx_ = nullptr;
    int pipe_[2] = {-1, -1};
};
