/*
 * Finds a register by position alone: k = 1 reads bytes 5 and 6, so the reply must hold at least
 * 7.
 */
#include "codec/ReplyRegisters.h"

std::optional<std::uint16_t> RegisterInReply(const QByteArray& reply, int k)
{
    const qsizetype high = 3 + 2 * qsizetype{k};
    if (k < 0 || high + 1 >= reply.size())
        return std::nullopt;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(reply[high]) << 8 |
                                      static_cast<std::uint8_t>(reply[high + 1]));
}
