#include "Slave.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

Slave::Station::Station(int at, const SimOptions& options, int position, Registers::Model model)
    : address(at), registers(options.measure, options.drift, position, model),
      responder(at, registers, pauseMicros)
{
}

Slave::Slave(const SimOptions& options, Pty& pty, EventLog& log, int stopFd)
    : options_(options), pty_(pty), log_(log), stopFd_(stopFd)
{
    int position = 0;
    for (const int address : options.stations)
        stations_.push_back(std::make_unique<Station>(address, options, position++, Registers::Model::Instrument));
    for (const int address : options.otherDevices)
        stations_.push_back(std::make_unique<Station>(address, options, position++, Registers::Model::OtherDevice));
}

Slave::~Slave()
{
    if (ctx_)
        modbus_free(ctx_);
    if (check_)
        modbus_free(check_);
    for (int fd : checkPipe_)
        if (fd >= 0)
            close(fd);
}

bool Slave::OpenLine(std::string& error)
{
    if (ctx_)
        modbus_free(ctx_);
    // The device name is only recorded: the context never opens it, it is
    // handed the master side of the pseudo-terminal instead.
    ctx_ = modbus_new_rtu(pty_.slavePath.c_str(), options_.baud, 'N', 8, 1);
    if (!ctx_ || modbus_set_slave(ctx_, stations_.front()->address) != 0 ||
        modbus_set_socket(ctx_, pty_.master) != 0) {
        error = std::string("libmodbus: ") + modbus_strerror(errno);
        return false;
    }
    // A broken frame is flushed after a short pause, as a real slave resynchronises on silence.
    modbus_set_error_recovery(ctx_, MODBUS_ERROR_RECOVERY_PROTOCOL);
    modbus_set_response_timeout(ctx_, 0, pauseMicros);
    return true;
}

bool Slave::Init(std::string& error)
{
    if (!OpenLine(error))
        return false;
    if (pipe2(checkPipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    check_ = modbus_new_rtu("/dev/null", options_.baud, 'N', 8, 1);
    if (!check_ || modbus_set_socket(check_, checkPipe_[0]) != 0) {
        error = std::string("libmodbus: ") + modbus_strerror(errno);
        return false;
    }
    for (const auto& station : stations_)
        if (!station->responder.Init(error))
            return false;
    start_ = MonotonicMicros();
    return true;
}

Slave::Station* Slave::Find(int address)
{
    const auto found = std::find_if(stations_.begin(), stations_.end(),
                                    [address](const auto& station) { return station->address == address; });
    return found == stations_.end() ? nullptr : found->get();
}

int Slave::Checked(const std::uint8_t* request)
{
    // libmodbus framed the request by its function and left it whole in the
    // buffer; framed again by a context of its station, it is checked the
    // same way as a request for the first. What follows the frame is drained.
    std::uint8_t frame[MODBUS_RTU_MAX_ADU_LENGTH];
    if (write(checkPipe_[1], request, MODBUS_RTU_MAX_ADU_LENGTH) != MODBUS_RTU_MAX_ADU_LENGTH ||
        modbus_set_slave(check_, request[0]) != 0)
        return 0;
    const int length = modbus_receive(check_, frame);
    while (read(checkPipe_[0], frame, sizeof frame) > 0) {
    }
    return std::max(length, 0);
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
            log_.Frame(arrived, "RX", request, static_cast<std::size_t>(length));
            if (request[0] == MODBUS_BROADCAST_ADDRESS)
                Broadcast(request, length, arrived);
            else
                Serve(*stations_.front(), request, length, arrived);
            continue;
        }
        if (length < 0) {
            log_.Error(std::string("request dropped: ") + modbus_strerror(errno));
            continue;
        }
        // A request for another station. libmodbus would take the next frame
        // as that station's reply and skip it; on this line no such reply
        // comes, and the next frame is the master's next request, however
        // soon it follows. A fresh context expects none.
        std::string error;
        if (!OpenLine(error)) {
            log_.Error(error);
            return false;
        }
        Station* station = Find(request[0]);
        if (!station)
            continue;
        const int checked = Checked(request);
        if (checked > 0) {
            log_.Frame(arrived, "RX", request, static_cast<std::size_t>(checked));
            Serve(*station, request, checked, arrived);
        } else {
            log_.Error("request dropped: " + std::string(modbus_strerror(EMBBADCRC)));
            if (!WaitUntil(MonotonicMicros() + pauseMicros))
                return true;
            modbus_flush(ctx_);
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

void Slave::Broadcast(const std::uint8_t* request, int length, std::int64_t arrived)
{
    // Every instrument carries out a broadcast write; none answers it.
    for (const auto& station : stations_)
        Serve(*station, request, length, arrived);
}

void Slave::Serve(Station& station, const std::uint8_t* request, int length, std::int64_t arrived)
{
    const Faults faults = CurrentFaults();
    const bool isWrite = length > 1 && request[1] == MODBUS_FC_WRITE_MULTIPLE_REGISTERS;
    const bool readBack =
        afterWrite_ == station.address && length > 1 && request[1] == MODBUS_FC_READ_HOLDING_REGISTERS;
    afterWrite_ = isWrite ? station.address : -1;
    if (faults.silent || faults.silentStations.count(station.address) ||
        (faults.dropReadBack && readBack))
        return;
    station.registers.Drift(double(arrived - start_) / 1e6);
    // Another model's map may lack the register.
    for (const auto& [address, value] : faults.sets) {
        if (station.registers.Readable(address, 1))
            station.registers.Set(address, value);
    }
    std::vector<std::uint8_t> reply =
        station.responder.Reply(request, static_cast<std::size_t>(length), faults.wrongStation);
    // The reply echoes the write; what the instrument keeps is another matter.
    const bool written = isWrite && reply.size() > 1 && reply[1] == MODBUS_FC_WRITE_MULTIPLE_REGISTERS;
    if (faults.alterWrite && written) {
        const int address = request[2] << 8 | request[3];
        station.registers.Set(address, static_cast<std::uint16_t>(station.registers.At(address) + 1));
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
