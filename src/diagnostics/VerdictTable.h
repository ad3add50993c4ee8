#pragma once

#include "codec/ReplyVerdict.h"

#include <QString>

// What each verdict lets a consumer take from the reply, in one table that
// the readings file, the trend and every payload follow.
struct VerdictRow {
    VerdictKind kind;
    const char* code;  // the word files and payloads store: ok, bad_crc, …
    bool valuesRead;   // the channel values are what the station measured
    bool frameChecked; // the frame came whole and its check value held: its registers are what it carried
};

const VerdictRow& RowOf(VerdictKind kind);

// ok, no_reply, short, bad_crc, other_station, other_function, exception, extra_bytes, late.
inline QString VerdictCode(const Verdict& verdict)
{
    return QString::fromLatin1(RowOf(verdict.kind).code);
}
