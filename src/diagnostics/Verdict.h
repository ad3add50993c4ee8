#pragma once

#include "codec/ReplyVerdict.h"

#include <QString>

#include <cstdint>

// Standard name of an exception code, in words.
QString ExceptionName(std::uint8_t code);

// The verdict as a published reading names it, a code in no language: ok, no_reply,
// short, bad_crc, other_station, other_function, exception, extra_bytes, late.
QString VerdictName(const Verdict& verdict);

// The verdict in words, as the operator reads it.
QString DescribeVerdict(const Verdict& verdict);
