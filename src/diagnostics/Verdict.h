#pragma once

#include "codec/ReplyVerdict.h"

#include <QString>

#include <cstdint>

// Standard name of an exception code, in words.
QString ExceptionName(std::uint8_t code);

// The verdict in words, as the operator reads it.
QString DescribeVerdict(const Verdict& verdict);
