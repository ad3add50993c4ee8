#pragma once

#include "alarms/AlarmRules.h"
#include "texts/AlarmTexts.h"

// The kind of a rule as both alarm windows name it.
inline QString KindCaption(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::High:
        return AlarmTexts::KindHigh();
    case AlarmKind::Low:
        return AlarmTexts::KindLow();
    case AlarmKind::Stale:
        return AlarmTexts::KindStale();
    }
    return {};
}
