#include "bus/LineFloor.h"

int BitsPerCharacter(const LineSettings& settings)
{
    const int parity = settings.parity == QSerialPort::NoParity ? 0 : 1;
    const int stops = settings.stopBits == QSerialPort::OneStop ? 1 : 2;
    return 1 + static_cast<int>(settings.dataBits) + parity + stops;
}

std::int64_t CharacterMicrosOf(std::int32_t baud, int bits)
{
    return baud <= 0 ? 0 : (bits * std::int64_t{1000000} + baud - 1) / baud;
}

std::int64_t FrameGapMicrosOf(std::int32_t baud, int bits)
{
    return baud > 19200 ? 1750 : (35 * CharacterMicrosOf(baud, bits) + 9) / 10;
}

double PollFloor::PollsPerSecond() const
{
    const std::int64_t total = TotalMicros();
    return total <= 0 ? 0.0 : 1e6 / static_cast<double>(total);
}

PollFloor FloorOf(const LineSettings& settings, int requestCharacters, int replyCharacters,
                  std::int64_t turnaroundMicros)
{
    PollFloor floor;
    floor.requestCharacters = requestCharacters;
    floor.replyCharacters = replyCharacters;
    floor.bitsPerCharacter = BitsPerCharacter(settings);
    floor.characterMicros = CharacterMicrosOf(settings.baudRate, floor.bitsPerCharacter);
    floor.requestMicros = requestCharacters * floor.characterMicros;
    floor.replyMicros = replyCharacters * floor.characterMicros;
    floor.turnaroundMicros = turnaroundMicros > 0 ? turnaroundMicros : 0;
    floor.gapMicros = FrameGapMicrosOf(settings.baudRate, floor.bitsPerCharacter);
    return floor;
}

std::optional<std::int64_t> TurnaroundOf(std::int64_t responseMicros, int replyCharacters,
                                         const LineSettings& settings)
{
    const std::int64_t wire =
        replyCharacters * CharacterMicrosOf(settings.baudRate, BitsPerCharacter(settings));
    if (responseMicros <= wire)
        return std::nullopt;
    return responseMicros - wire;
}

std::int64_t ReplyWaitMicros(const PollFloor& floor)
{
    return floor.requestMicros + floor.replyMicros + floor.gapMicros + TurnaroundAllowanceMicros;
}
