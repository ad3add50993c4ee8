// The head of history.db as read from beside the file, from --head or from a
// certificate: any bytes. Parsing never crashes; a head that parses prints
// back (under a key) to a text that parses to the same head, whose mac holds
// under that key and under no other.

#include "Check.h"

#include "history/HistoryHead.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace HistoryHeads;
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ParsedHead parsed = ParseHead(text);
    VX_CHECK(parsed.head.has_value() == parsed.problem.isEmpty());
    if (!parsed.head)
        return 0;
    for (const TableHead& table : parsed.head->tables)
        VX_CHECK(table.rows <= table.lastId && table.chain.size() == 64);
    const QByteArray key(32, '\x11');
    const QByteArray printed = HeadText(*parsed.head, key);
    const ParsedHead again = ParseHead(printed);
    VX_CHECK(again.head.has_value());
    VX_CHECK(again.head->tables == parsed.head->tables);
    VX_CHECK(MacHolds(*again.head, key));
    VX_CHECK(!MacHolds(*again.head, QByteArray(32, '\x12')));
    return 0;
}
