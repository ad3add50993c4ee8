/*
 * Works out line times in microseconds from the line's settings and the number of characters sent:
 * the least time of a poll, a station's turnaround and the wait for a reply. The bit count of one
 * character goes into each of these times, so parity and stop bits lengthen them all.
 */
#include "bus/LineFloor.h"

#include "codec/LineTiming.h"

int BitsPerCharacter(const LineSettings& settings)
{
    return CharacterBits(static_cast<int>(settings.dataBits), settings.parity != QSerialPort::NoParity,
                         settings.stopBits == QSerialPort::OneStop ? 1 : 2);
}

double PollFloor::PollsPerSecond() const
{
    const std::int64_t total = TotalMicros();
    // Without a positive total there is no rate to give, and 0 avoids the division: 20000 us gives
    // 50 polls a second.
    return total <= 0 ? 0.0 : 1e6 / static_cast<double>(total);
}

PollFloor FloorOf(const LineSettings& settings, int requestCharacters, int replyCharacters,
                  std::int64_t turnaroundMicros)
{
    PollFloor floor;
    floor.requestCharacters = requestCharacters;
    floor.replyCharacters = replyCharacters;
    floor.bitsPerCharacter = BitsPerCharacter(settings);
    floor.characterMicros = CharactersMicros(settings.baudRate, floor.bitsPerCharacter, 1);
    floor.requestMicros = CharactersMicros(settings.baudRate, floor.bitsPerCharacter, requestCharacters);
    floor.replyMicros = CharactersMicros(settings.baudRate, floor.bitsPerCharacter, replyCharacters);
    // A negative turnaround would pull the total below the time on the wire.
    floor.turnaroundMicros = turnaroundMicros > 0 ? turnaroundMicros : 0;
    floor.gapMicros = FrameGapMicros(settings.baudRate, floor.bitsPerCharacter);
    return floor;
}

std::optional<std::int64_t> TurnaroundOf(std::int64_t responseMicros, int replyCharacters,
                                         const LineSettings& settings)
{
    const std::int64_t wire = CharactersMicros(settings.baudRate, BitsPerCharacter(settings), replyCharacters);
    // Equal times leave nothing too: 5000 us against 5000 on the wire gives none, 6200 gives 1200.
    if (responseMicros <= wire)
        return std::nullopt;
    return responseMicros - wire;
}

std::int64_t ReplyWaitOf(const LineSettings& settings, int requestCharacters, int replyCharacters)
{
    return ReplyWaitMicros(settings.baudRate, BitsPerCharacter(settings), requestCharacters, replyCharacters);
}
