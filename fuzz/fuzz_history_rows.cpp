// The rows of history.db as read back: values of any SQLite type in any
// column. Input: a first byte choosing the table (bit 0: writes; else bits
// 4-5: logins, alarms, migrations, reports; bit 6: writes with the older
// schema's verdict words) and how many rows follow (bits 1-3), then the values, each a type byte (null, integer, real,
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

QList<QVariant> GoodRow(Table table, VerdictForm form)
{
    if (table == Table::Migrations)
        return MigrationFields({QDateTime(QDate(2027, 1, 2), QTime(9, 0), QTimeZone(0)), 2, 3});
    if (table == Table::Reports)
        return ReportFields({QDateTime(QDate(2027, 1, 2), QTime(9, 0), QTimeZone(0)), QStringLiteral("op"),
                             QStringLiteral("ref 1"), QDate(2028, 1, 1), {3, 4},
                             {FoundModel::ThisModel, std::nullopt}});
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
    QList<QVariant> fields = WriteFields(entry);
    if (form == VerdictForm::Words)
        fields[fields.size() - 2] = QStringLiteral("Verified");
    return fields;
}

// A row parses, or says why not; one that parses stores back the same, its
// verdict as a code.
template <typename Entry>
bool Parses(const Parsed<Entry>& parsed, QList<QVariant> (*store)(const Entry&), const QList<QVariant>& fields,
            bool words)
{
    VX_CHECK(parsed.entry.has_value() == parsed.problem.isEmpty());
    if (parsed.entry && !words)
        VX_CHECK(store(*parsed.entry) == fields);
    if (parsed.entry && words)
        VX_CHECK(VerdictFromCode(store(*parsed.entry)[fields.size() - 2].toString()).has_value());
    return parsed.entry.has_value();
}

// The same for a certificate's row; one from before the models column (NULL
// there) parses with none and stores back as it was made.
bool ReportParses(const QList<QVariant>& fields)
{
    const Parsed<ReportEntry> parsed = ParseReport(fields);
    VX_CHECK(parsed.entry.has_value() == parsed.problem.isEmpty());
    if (parsed.entry) {
        QList<QVariant> stored = ReportFields(*parsed.entry);
        if (fields.last().isNull()) {
            VX_CHECK(parsed.entry->models.isEmpty());
            stored.last() = QVariant();
        }
        VX_CHECK(stored == fields);
    }
    return parsed.entry.has_value();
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
    static constexpr Table Others[] = {Table::Logins, Table::Alarms, Table::Migrations, Table::Reports};
    const Table table = writes ? Table::Writes : Others[(head >> 4) & 3];
    const VerdictForm form = writes && (head & 0x40) ? VerdictForm::Words : VerdictForm::Codes;
    const bool words = form == VerdictForm::Words;
    const QList<QVariant> good = GoodRow(table, form);
    // The older schema's plain chain with the words, the keyed one with codes.
    const QByteArray key = words ? QByteArray() : QByteArray(32, '\x5a');

    QByteArray previous = ChainStart();
    qsizetype firstUnreadable = 0;
    QList<StoredRow> stored;
    for (int r = 0; r < rows; ++r) {
        QList<QVariant> fields;
        // A short or long row now and then.
        const qsizetype count = good.size() + (input.Byte() % 5 == 0 ? qsizetype(input.Byte() % 3) - 1 : 0);
        for (qsizetype i = 0; i < count; ++i)
            fields << Value(input, good.value(i));
        bool parsed = false;
        switch (table) {
        case Table::Writes:
            parsed = Parses(ParseWrite(fields, form), WriteFields, fields, words);
            break;
        case Table::Logins:
            parsed = Parses(ParseLogin(fields), LoginFields, fields, false);
            break;
        case Table::Alarms:
            parsed = Parses(ParseAlarm(fields), AlarmFields, fields, false);
            break;
        case Table::Migrations:
            parsed = Parses(ParseMigration(fields), MigrationFields, fields, false);
            break;
        case Table::Reports:
            parsed = ReportParses(fields);
            break;
        }
        if (!parsed && firstUnreadable == 0)
            firstUnreadable = r + 1;
        const QByteArray hash = RowHash(key, previous, ChainedFields(table, fields));
        VX_CHECK(IsChainValue(hash));
        stored.append({fields, QString::fromLatin1(previous), QString::fromLatin1(hash)});
        previous = hash;
    }
    const ChainRule rule{form, key, false};
    ChainChecker checker(table, rule);
    ChainChecker form_only(table, {form, {}, true});
    for (const StoredRow& row : stored) {
        checker.Add(row);
        form_only.Add(row);
    }
    VX_CHECK(checker.Broken() == firstUnreadable);
    VX_CHECK(form_only.Broken() == firstUnreadable);

    if (firstUnreadable == 0 && !input.AtEnd()) {
        const auto at = static_cast<qsizetype>(input.Byte() % stored.size());
        QString hash = stored[at].hash.toString();
        hash[0] = hash[0] == u'0' ? u'1' : u'0';
        stored[at].hash = hash;
        ChainChecker tampered(table, rule);
        for (const StoredRow& row : stored)
            tampered.Add(row);
        VX_CHECK(tampered.Broken() == at + 1);
        // Under another key not even the first row holds.
        if (!words) {
            ChainChecker other(table, {form, QByteArray(32, '\x5b'), false});
            for (const StoredRow& row : stored)
                other.Add(row);
            VX_CHECK(other.Broken() == 1);
        }
    }
    return 0;
}
