#pragma once

#include "WireBytes.h"

#include <QByteArray>

// The poll of station 2 for its sixteen registers from 0.
inline const QByteArray poll = Hex("02 03 00 00 00 10 44 35");
// The instrument's answer to the poll, and the same with the faults it can show.
inline const QByteArray pollReply =
    Hex("02 03 20 04 D2 00 05 FF FF FF FE 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00"
        " 00 00 00 00 D2 09 E2 09 60 01 54");
inline const QByteArray badCheck =
    Hex("02 03 20 04 D2 00 05 FF FF FF FE 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00"
        " 00 00 00 00 D2 09 E2 09 60 FE AB");
inline const QByteArray wrongStation =
    Hex("03 03 20 04 D2 00 05 FF FF FF FE 27 10 27 10 27 10 27 10 00 00 00 00 00 00 00"
        " 00 00 00 00 D2 09 E2 09 60 2D 94");
