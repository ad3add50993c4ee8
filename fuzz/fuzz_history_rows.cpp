// The rows of history.db as read back: values of any SQLite type in any
// column. Input: a first byte choosing the table (bit 0: writes; else bit 4:
// alarms, or logins) and how many rows follow (bits 1-3), then the values, each a type byte (null, integer, real,
// text, blob; or a value taken from a good row, so the parser meets nearly
// right rows) and its bytes up to a 0xff. Parsing never crashes; a row that
// parses stores back to the very same values; the chain check over rows made
// with their own hashes stops at the first unreadable one, and a hash
// changed by one character breaks the chain at that row.

#include "Check.h"

#include "history/HistoryRows.h"

#include <QDate>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>

namespace {

using namespace HistoryRows;

QList<QVariant> GoodRow(Table table)
{
    if (table == Table::Alarms)
        return AlarmFields({QDateTime(QDate(2027, 1, 2), QTime(9, 0), QTimeZone(28800)), 2, QStringLiteral("high"),
                            QStringLiteral("40.00"), QStringLiteral("48.00"), QStringLiteral("active-acknowledged"),
                            QStringLiteral("op")});
    if (table == Table::Logins)
        return LoginFields({QDateTime(QDate(2027, 1, 2), QTime(9, 0), QTimeZone(3600)), QStringLiteral("op"), true});
    WriteEntry entry;
    entry.time = QDateTime(QDate(2027, 1, 2), QTime(9, 0, 0, 5), QTimeZone(-3600));
    entry.operatorName = QStringLiteral("op");
    entry.port = QStringLiteral("COM1");
    entry.station = 2;
    entry.channel = 3;
    for (std::size_t k = 0; k < entry.written.size(); ++k)
        entry.written[k] = static_cast<std::uint16_t>(k);
    entry.readBack = entry.written;
    return WriteFields(entry);
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    std::uint8_t Byte() { return AtEnd() ? 0 : data_[at_++]; }
    QByteArray Chunk()
    {
        QByteArray bytes;
        while (!AtEnd() && data_[at_] != 0xff)
            bytes += static_cast<char>(data_[at_++]);
        ++at_;
        return bytes;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

QVariant Value(Input& input, const QVariant& good)
{
    switch (input.Byte() % 6) {
    case 0:
        return {};
    case 1: {
        const QByteArray digits = input.Chunk();
        return qlonglong{digits.toLongLong()};
    }
    case 2:
        return input.Chunk().toDouble();
    case 3:
        return QString::fromUtf8(input.Chunk());
    case 4:
        return input.Chunk();
    default:
        return good;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const std::uint8_t head = input.Byte();
    const bool writes = (head & 1) != 0;
    const int rows = 1 + ((head >> 1) & 7);
    const Table table = writes ? Table::Writes : (head & 0x10) ? Table::Alarms : Table::Logins;
    const QList<QVariant> good = GoodRow(table);

    ChainChecker checker(table);
    QByteArray previous = ChainStart();
    qsizetype firstUnreadable = 0;
    QList<StoredRow> stored;
    for (int r = 0; r < rows; ++r) {
        QList<QVariant> fields;
        // A short or long row now and then.
        const qsizetype count = good.size() + (input.Byte() % 5 == 0 ? qsizetype(input.Byte() % 3) - 1 : 0);
        for (qsizetype i = 0; i < count; ++i)
            fields << Value(input, good.value(i));
        if (writes) {
            const auto parsed = ParseWrite(fields);
            VX_CHECK(parsed.entry.has_value() == parsed.problem.isEmpty());
            if (parsed.entry)
                VX_CHECK(WriteFields(*parsed.entry) == fields);
            if (!parsed.entry && firstUnreadable == 0)
                firstUnreadable = r + 1;
        } else if (table == Table::Alarms) {
            const auto parsed = ParseAlarm(fields);
            VX_CHECK(parsed.entry.has_value() == parsed.problem.isEmpty());
            if (parsed.entry)
                VX_CHECK(AlarmFields(*parsed.entry) == fields);
            if (!parsed.entry && firstUnreadable == 0)
                firstUnreadable = r + 1;
        } else {
            const auto parsed = ParseLogin(fields);
            VX_CHECK(parsed.entry.has_value() == parsed.problem.isEmpty());
            if (parsed.entry)
                VX_CHECK(LoginFields(*parsed.entry) == fields);
            if (!parsed.entry && firstUnreadable == 0)
                firstUnreadable = r + 1;
        }
        const QByteArray hash = RowHash(previous, fields);
        VX_CHECK(hash.size() == 64);
        stored.append({fields, QString::fromLatin1(previous), QString::fromLatin1(hash)});
        previous = hash;
    }
    for (const StoredRow& row : stored)
        checker.Add(row);
    VX_CHECK(checker.Broken() == firstUnreadable);

    if (firstUnreadable == 0 && !input.AtEnd()) {
        const auto at = static_cast<qsizetype>(input.Byte() % stored.size());
        QString hash = stored[at].hash.toString();
        hash[0] = hash[0] == u'0' ? u'1' : u'0';
        stored[at].hash = hash;
        ChainChecker tampered(table);
        for (const StoredRow& row : stored)
            tampered.Add(row);
        VX_CHECK(tampered.Broken() == at + 1);
    }
    return 0;
}
