#include "Responder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// RTU: station, function, then the fields; two check bytes close the frame.
constexpr std::size_t stationBytes = 1;
constexpr std::size_t checkBytes = 2;
// Function, address and quantity.
constexpr std::size_t readRequestLength = stationBytes + 5 + checkBytes;
// Function, address, quantity and byte count, then the values.
constexpr std::size_t writeHeaderLength = stationBytes + 6;

int Word(const std::uint8_t* bytes)
{
    return bytes[0] << 8 | bytes[1];
}

} // namespace

Responder::Responder(int station, Registers& registers, int pauseMicros)
    : station_(station), registers_(registers), pauseMicros_(pauseMicros)
{
}

Responder::~Responder()
{
    if (ctx_)
        modbus_free(ctx_);
    for (int fd : pipe_)
        if (fd >= 0)
            close(fd);
}

bool Responder::Init(std::string& error)
{
    // libmodbus writes its reply to a pipe instead of a line, so that the
    // reply can be looked at, changed and timed before it goes out.
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    ctx_ = modbus_new_rtu("/dev/null", 9600, 'N', 8, 1);
    if (!ctx_ || modbus_set_slave(ctx_, station_) != 0 || modbus_set_socket(ctx_, pipe_[1]) != 0 ||
        modbus_set_response_timeout(ctx_, static_cast<std::uint32_t>(pauseMicros_ / 1000000),
                                    static_cast<std::uint32_t>(pauseMicros_ % 1000000)) != 0) {
        error = std::string("libmodbus: ") + modbus_strerror(errno);
        return false;
    }
    return true;
}

std::vector<std::uint8_t> Responder::Reply(const std::uint8_t* request, std::size_t length, bool wrongStation)
{
    // Station, function and the check value at the least.
    if (length < stationBytes + 1 + checkBytes)
        return {};
    std::vector<std::uint8_t> frame(request, request + length);
    // libmodbus answers with the station byte of the request it is given.
    if (wrongStation)
        frame[0] = static_cast<std::uint8_t>(station_ + 1);
    const int function = frame[stationBytes];
    const bool isRead =
        function == MODBUS_FC_READ_HOLDING_REGISTERS || function == MODBUS_FC_READ_INPUT_REGISTERS;
    const bool isWrite = function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS;
    // libmodbus frames a request by its function: a read has exactly its
    // fields, a write as many values as its byte count says. Anything else
    // is not a whole request, and no slave answers it.
    if (isRead && length != readRequestLength)
        return {};
    if (isWrite && (length < writeHeaderLength + checkBytes ||
                    length != writeHeaderLength + frame[writeHeaderLength - 1] + checkBytes))
        return {};

    if (!isRead && !isWrite) {
        modbus_reply_exception(ctx_, frame.data(), MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
    } else {
        const int address = Word(&frame[stationBytes + 1]);
        const int count = Word(&frame[stationBytes + 3]);
        // A quantity out of range is libmodbus's to refuse (illegal data
        // value); the gaps in the map are ours (illegal data address).
        const bool quantityValid =
            count >= 1 && count <= (isRead ? MODBUS_MAX_READ_REGISTERS : MODBUS_MAX_WRITE_REGISTERS) &&
            (isRead || frame[writeHeaderLength - 1] == 2 * count);
        if (quantityValid &&
            !(isRead ? registers_.Readable(address, count) : registers_.Writable(address, count)))
            modbus_reply_exception(ctx_, frame.data(), MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
        else
            modbus_reply(ctx_, frame.data(), static_cast<int>(length), registers_.Mapping());
    }

    std::vector<std::uint8_t> reply(MODBUS_RTU_MAX_ADU_LENGTH);
    const ssize_t got = read(pipe_[0], reply.data(), reply.size());
    reply.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return reply;
}
