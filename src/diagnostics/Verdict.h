#pragma once

#include "codec/ReplyVerdict.h"

#include <QString>

#include <cstdint>

// Standard name of an exception code, in words.
QString ExceptionName(std::uint8_t code);

// The verdict in words, as the operator reads it.
QString DescribeVerdict(const Verdict& verdict);

// The verdict's stable code, the same in every language, where it is stored or
// sent: ok, no_reply, short, bad_crc, other_station, other_function,
// exception, extra_bytes, late.
QString VerdictName(const Verdict& verdict);
