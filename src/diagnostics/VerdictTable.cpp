#include "diagnostics/VerdictTable.h"

#include <array>

namespace {

// In the order of VerdictKind. Only a good reply is a measurement; a frame
// from another station or function, one with bytes after it, or one that came
// late was whole and checked, so what it carried is kept as it came.
constexpr std::array<VerdictRow, 9> Rows{{
    {VerdictKind::Good, "ok", true, true},
    {VerdictKind::NoReply, "no_reply", false, false},
    {VerdictKind::Short, "short", false, false},
    {VerdictKind::BadCheckValue, "bad_crc", false, false},
    {VerdictKind::OtherStation, "other_station", false, true},
    {VerdictKind::OtherFunction, "other_function", false, true},
    {VerdictKind::Exception, "exception", false, true},
    {VerdictKind::ExtraBytes, "extra_bytes", false, true},
    {VerdictKind::Late, "late", false, true},
}};

static_assert([] {
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (static_cast<std::size_t>(Rows[i].kind) != i)
            return false;
    }
    return true;
}());

} // namespace

const VerdictRow& RowOf(VerdictKind kind)
{
    const auto i = static_cast<std::size_t>(kind);
    return i < Rows.size() ? Rows[i] : Rows[static_cast<std::size_t>(VerdictKind::NoReply)];
}
