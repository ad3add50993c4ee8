// The virtual instrument's request handling: whatever bytes reach it, it
// answers exactly as a libmodbus slave with its register map would, or not
// at all, and never reads past the request.

#include "Check.h"

#include "Registers.h"
#include "Responder.h"

#include <sys/prctl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int station = 2;

using Frame = std::vector<std::uint8_t>;

// CRC-16/MODBUS, computed here so that libmodbus's framing is checked by a
// second hand.
void AppendCheck(Frame& frame)
{
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : frame) {
        crc = static_cast<std::uint16_t>(crc ^ byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

int Word(const std::uint8_t* bytes)
{
    return bytes[0] << 8 | bytes[1];
}

// The map stated apart from Registers: the sixteen measurement registers from
// 0, the 28 parameters from 49; only the parameters are written. Another
// device has the sixteen alone, none written.
bool InReadMap(int address, int count, bool otherDevice)
{
    return address + count <= 16 || (!otherDevice && address >= 49 && address + count <= 77);
}

bool InWriteMap(int address, int count, bool otherDevice)
{
    return !otherDevice && address >= 49 && address + count <= 77;
}

Frame Exception(std::uint8_t answering, int function, std::uint8_t code)
{
    Frame frame = {answering, static_cast<std::uint8_t>((function + 0x80) & 0xFF), code};
    AppendCheck(frame);
    return frame;
}

// The reply the instrument owes request (nullopt-like empty: none), with
// the register table moved on as the request says.
Frame Expected(const std::uint8_t* request, std::size_t length, bool wrongStation, bool otherDevice,
               std::array<std::uint16_t, Registers::Size>& table)
{
    if (length < 4)
        return {};
    const std::uint8_t answering = wrongStation ? std::uint8_t(station + 1) : request[0];
    const int function = request[1];
    const bool isRead = function == 3 || function == 4;
    const bool isWrite = function == 16;
    if (!isRead && !isWrite)
        return Exception(answering, function, 1);
    if (isRead && length != 8)
        return {};
    if (isWrite && (length < 9 || length != 9u + request[6]))
        return {};
    const int address = Word(request + 2);
    const int count = Word(request + 4);
    if (isRead) {
        if (count < 1 || count > 125)
            return Exception(answering, function, 3);
        if (!InReadMap(address, count, otherDevice))
            return Exception(answering, function, 2);
        Frame frame = {answering, static_cast<std::uint8_t>(function), static_cast<std::uint8_t>(2 * count)};
        for (int k = 0; k < count; ++k) {
            const std::uint16_t v = table[static_cast<std::size_t>(address + k)];
            frame.push_back(static_cast<std::uint8_t>(v >> 8));
            frame.push_back(static_cast<std::uint8_t>(v & 0xFF));
        }
        AppendCheck(frame);
        return frame;
    }
    if (count < 1 || count > 123 || request[6] != 2 * count)
        return Exception(answering, function, 3);
    if (!InWriteMap(address, count, otherDevice))
        return Exception(answering, function, 2);
    for (int k = 0; k < count; ++k)
        table[static_cast<std::size_t>(address + k)] = static_cast<std::uint16_t>(Word(request + 7 + 2 * k));
    Frame frame(request, request + 6);
    frame[0] = answering;
    AppendCheck(frame);
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libmodbus pauses before refusing a bad quantity; keep the pause as short as the kernel allows.
    prctl(PR_SET_TIMERSLACK, 1UL);
    return 0;
}

// Input: a flags byte (bit 0: answer as the wrong station, bit 1: be another
// device, bits 2..7: the station's place on the line), then requests,
// each a length byte and that many bytes; the last one may be cut short.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool wrongStation = data[0] & 1;
    const bool otherDevice = data[0] & 2;
    Registers registers({}, false, data[0] >> 2,
                        otherDevice ? Registers::Model::OtherDevice : Registers::Model::Instrument);
    std::array<std::uint16_t, Registers::Size> table{};
    for (int i = 0; i < Registers::Size; ++i)
        table[static_cast<std::size_t>(i)] = registers.At(i);
    Responder responder(station, registers, 1);
    std::string error;
    VX_CHECK(responder.Init(error));

    std::size_t at = 1;
    while (at < size) {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        // A copy of exactly the request's length, so that any read past it trips ASan.
        const Frame request(data + at + 1, data + at + 1 + length);
        at += 1 + length;
        const bool broadcast = length >= 1 && request[0] == 0 && !wrongStation;

        const Frame reply = responder.Reply(request.data(), request.size(), wrongStation);
        const Frame expected = Expected(request.data(), request.size(), wrongStation, otherDevice, table);
        // libmodbus answers no broadcast; a write to it is still carried out.
        VX_CHECK(reply == expected || (broadcast && reply.empty()));
        for (int i = 0; i < Registers::Size; ++i)
            VX_CHECK(registers.At(i) == table[static_cast<std::size_t>(i)]);
    }
    return 0;
}
