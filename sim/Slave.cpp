#include "Slave.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace {

// How long another station's reply is waited for, and how long libmodbus
// pauses before refusing a garbled request; masters such as the console send
// their next request 200 ms after the last one.
constexpr int pauseMicros = 100000;

// Ten bits a byte on the wire: start, eight data bits, stop.
std::int64_t WireMicros(std::size_t bytes, int baud)
{
    return std::int64_t(bytes) * 10 * 1000000 / baud;
}

} // namespace

Slave::Slave(const SimOptions& options, Pty& pty, EventLog& log, int stopFd)
    : options_(options), pty_(pty), log_(log), stopFd_(stopFd), registers_(options.measure, options.drift),
      responder_(options.station, registers_, pauseMicros)
{
}

Slave::~Slave()
{
    if (ctx_)
        modbus_free(ctx_);
}

bool Slave::Init(std::string& error)
{
    // The device name is only recorded: the context never opens it, it is
    // handed the master side of the pseudo-terminal instead.
    ctx_ = modbus_new_rtu(pty_.slavePath.c_str(), options_.baud, 'N', 8, 1);
    if (!ctx_ || modbus_set_slave(ctx_, options_.station) != 0 || modbus_set_socket(ctx_, pty_.master) != 0) {
        error = std::string("libmodbus: ") + modbus_strerror(errno);
        return false;
    }
    // A broken frame is flushed after a short pause, as a real slave resynchronises on silence.
    modbus_set_error_recovery(ctx_, MODBUS_ERROR_RECOVERY_PROTOCOL);
    modbus_set_response_timeout(ctx_, 0, pauseMicros);
    if (!responder_.Init(error))
        return false;
    start_ = MonotonicMicros();
    return true;
}

bool Slave::Run()
{
    std::uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    pollfd fds[2] = {{pty_.master, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    while (true) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            log_.Error(std::string("poll: ") + std::strerror(errno));
            return false;
        }
        if (fds[1].revents)
            return true;
        if (!(fds[0].revents & POLLIN)) {
            // Cannot happen while the slave side is held open; if it does,
            // polling again would only spin.
            log_.Error("the pseudo-terminal failed");
            return false;
        }
        const int length = modbus_receive(ctx_, request);
        const std::int64_t arrived = MonotonicMicros();
        if (length > 0) {
            Serve(request, length, arrived);
        } else if (length == 0) {
            // A request for another station. libmodbus takes the next frame as
            // that station's reply and skips it; with no such station on the
            // line it must not be the master's next request, so the skip is
            // made now, bounded by the response timeout.
            modbus_receive(ctx_, request);
        } else {
            log_.Error(std::string("request dropped: ") + modbus_strerror(errno));
        }
    }
}

Faults Slave::CurrentFaults()
{
    if (options_.control.empty())
        return options_.faults;
    std::vector<std::string> problems;
    const Faults faults = ReadControlFile(options_.control, options_.faults, problems);
    for (const auto& problem : problems) {
        std::cerr << "vx2810-sim: " << problem << std::endl;
        log_.Error(problem);
    }
    return faults;
}

void Slave::Serve(const std::uint8_t* request, int length, std::int64_t arrived)
{
    log_.Frame(arrived, "RX", request, static_cast<std::size_t>(length));
    const Faults faults = CurrentFaults();
    const bool isWrite = length > 1 && request[1] == MODBUS_FC_WRITE_MULTIPLE_REGISTERS;
    const bool readBack = afterWrite_ && length > 1 && request[1] == MODBUS_FC_READ_HOLDING_REGISTERS;
    afterWrite_ = isWrite;
    if (faults.silent || (faults.dropReadBack && readBack))
        return;
    registers_.Drift(double(arrived - start_) / 1e6);
    for (const auto& [address, value] : faults.sets)
        registers_.Set(address, value);
    std::vector<std::uint8_t> reply = responder_.Reply(request, static_cast<std::size_t>(length), faults.wrongStation);
    // The reply echoes the write; what the instrument keeps is another matter.
    const bool written = isWrite && reply.size() > 1 && reply[1] == MODBUS_FC_WRITE_MULTIPLE_REGISTERS;
    if (faults.alterWrite && written) {
        const int address = request[2] << 8 | request[3];
        registers_.Set(address, static_cast<std::uint16_t>(registers_.At(address) + 1));
    }
    // No slave answers the broadcast address; a write to it is still carried out.
    if (reply.empty() || request[0] == MODBUS_BROADCAST_ADDRESS)
        return;
    std::int64_t due = arrived + std::int64_t(faults.lateMs) * 1000;
    if (options_.wireDelay)
        due += WireMicros(std::size_t(length) + reply.size(), options_.baud);
    if (faults.badCrc) {
        reply[reply.size() - 2] ^= 0xFF;
        reply[reply.size() - 1] ^= 0xFF;
    }
    if (faults.shortBytes >= 0 && std::size_t(faults.shortBytes) < reply.size())
        reply.resize(std::size_t(faults.shortBytes));
    if (!WaitUntil(due))
        return;
    if (Write(reply))
        log_.Frame(MonotonicMicros(), "TX", reply.data(), reply.size());
}

bool Slave::WaitUntil(std::int64_t micros)
{
    pollfd stop = {stopFd_, POLLIN, 0};
    while (true) {
        const std::int64_t remaining = micros - MonotonicMicros();
        if (remaining <= 0)
            return true;
        const timespec timeout = {time_t(remaining / 1000000), long(remaining % 1000000) * 1000};
        if (ppoll(&stop, 1, &timeout, nullptr) > 0)
            return false;
    }
}

bool Slave::Write(const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(pty_.master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        pollfd out = {pty_.master, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && poll(&out, 1, 1000) > 0)
            continue;
        log_.Error("reply dropped: the line does not take it");
        return false;
    }
    return true;
}
