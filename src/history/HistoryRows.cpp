/*
 * Maps the history's entries to lists of column values and back, and links the rows of a table
 * into a hash chain. The column names, the Fields function and the Parse function of a table share
 * one column order, and RowHash hashes the values in that order, so a column added or moved
 * concerns all of them and the field count. ChainChecker takes stored rows in chain order, parses
 * each one and compares its hashes with the row before it. A Parse function gives either an entry
 * or the text of the first problem it meets.
 */
#include "history/HistoryRows.h"

#include "texts/HistoryTexts.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QMetaType>

#include <algorithm>
#include <array>
#include <cstddef>

namespace HistoryRows {
namespace {

// Six leading columns, three blocks of registers (before, written, read back), then verdict and
// reason; 7 registers a channel give 6 + 21 + 2 = 29.
constexpr qsizetype WriteFieldCount = 6 + 3 * RegistersPerChannel + 2;
constexpr qsizetype LoginFieldCount = 3;
constexpr qsizetype AlarmFieldCount = 7;
constexpr qsizetype MigrationFieldCount = 3;
constexpr qsizetype ReportFieldCount = 6;
// A reference standard's identity: one line, as typed.
constexpr qsizetype LongestReference = 200;
// The schema versions a migration row may name.
constexpr qlonglong HighestVersion = 1000;

// Column names count from 1 while the register arrays count from 0: before_1 holds element 0.
QStringList RegisterColumns(const QString& prefix)
{
    QStringList columns;
    for (int k = 1; k <= RegistersPerChannel; ++k)
        columns << prefix + QString::number(k);
    return columns;
}

// An unknown register becomes a NULL, which hashes apart from a stored 0. The number is widened to
// qlonglong because IsInteger does not take an unsigned short.
QVariant RegisterValue(const std::optional<std::uint16_t>& value)
{
    return value ? QVariant(qlonglong{*value}) : QVariant();
}

// An empty text goes in as text, never as NULL (which Qt SQL binds a null QString as).
QVariant Text(const QString& text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// Either integer type counts, so a value hashes the same as int or qlonglong. A bool, a double or
// a number kept as text does not.
bool IsInteger(const QVariant& value)
{
    const int type = value.metaType().id();
    return !value.isNull() && (type == QMetaType::LongLong || type == QMetaType::Int);
}

bool IsText(const QVariant& value)
{
    return !value.isNull() && value.metaType().id() == QMetaType::QString;
}

// Both ends are inclusive; a value of another type is refused, not converted, so the text "5"
// gives none.
std::optional<qlonglong> IntegerIn(const QVariant& value, qlonglong low, qlonglong high)
{
    if (!IsInteger(value))
        return std::nullopt;
    const qlonglong v = value.toLongLong();
    if (v < low || v > high)
        return std::nullopt;
    return v;
}

// A register cell: empty where nothing was known, else 0..65535.
bool ReadRegisters(const QList<QVariant>& fields, qsizetype first, bool emptyAllowed, ChannelRegisters& into)
{
    // On a refusal the registers before the bad cell are already set in into; ParseWrite then
    // drops the whole entry.
    for (int k = 0; k < RegistersPerChannel; ++k) {
        const QVariant& value = fields[first + k];
        if (value.isNull() && emptyAllowed) {
            into[static_cast<std::size_t>(k)].reset();
            continue;
        }
        const std::optional<qlonglong> v = IntegerIn(value, 0, 65535);
        if (!v)
            return false;
        into[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(*v);
    }
    return true;
}

template <typename Entry>
Parsed<Entry> Refuse(const QString& what)
{
    return {std::nullopt, what};
}

// Type and value, so that 5 and "5" hash apart, and each value's length, so
// that no two lists of values run together into the same bytes.
template <typename Hash>
void AddValue(Hash& hash, const QVariant& value)
{
    QByteArray bytes;
    if (value.isNull()) {
        bytes = "n";
    } else if (IsInteger(value)) {
        bytes = "i" + QByteArray::number(value.toLongLong());
    } else if (IsText(value)) {
        bytes = "t" + value.toString().toUtf8();
    } else if (value.metaType().id() == QMetaType::Double) {
        // Seventeen significant digits tell any two different doubles apart. The Fields functions
        // make integers, texts and NULLs; this branch and the next let RowHash take a stored cell
        // of another type, which the chain check hashes even when the row does not parse.
        bytes = "d" + QByteArray::number(value.toDouble(), 'g', 17);
    } else {
        bytes = "b" + value.toByteArray();
    }
    // The integer 5 is fed as "2:i5", the text "5" as "2:t5" and a NULL as "1:n". The length
    // counts UTF-8 bytes with the type letter, not characters.
    hash.addData(QByteArray::number(bytes.size()) + ':' + bytes);
}

} // namespace

const QStringList& WriteColumns()
{
    // The same order as WriteFields fills and ParseWrite reads by position.
    static const QStringList columns = QStringList{QStringLiteral("time"), QStringLiteral("operator"),
                                                   QStringLiteral("port"), QStringLiteral("device"),
                                                   QStringLiteral("station"), QStringLiteral("channel")}
                                       + RegisterColumns(QStringLiteral("before_"))
                                       + RegisterColumns(QStringLiteral("written_"))
                                       + RegisterColumns(QStringLiteral("read_back_"))
                                       + QStringList{QStringLiteral("verdict"), QStringLiteral("reason")};
    return columns;
}

const QStringList& LoginColumns()
{
    static const QStringList columns = {QStringLiteral("time"), QStringLiteral("name"), QStringLiteral("success")};
    return columns;
}

const QStringList& AlarmColumns()
{
    static const QStringList columns = {QStringLiteral("time"),  QStringLiteral("channel"), QStringLiteral("kind"),
                                        QStringLiteral("limit_value"), QStringLiteral("value"), QStringLiteral("state"),
                                        QStringLiteral("operator")};
    return columns;
}

const QStringList& MigrationColumns()
{
    static const QStringList columns = {QStringLiteral("time"), QStringLiteral("from_version"),
                                        QStringLiteral("to_version")};
    return columns;
}

const QStringList& ReportColumns()
{
    static const QStringList columns = {QStringLiteral("time"), QStringLiteral("operator"), QStringLiteral("reference"),
                                        QStringLiteral("reference_due"), QStringLiteral("write_ids"),
                                        QStringLiteral("models")};
    return columns;
}

// Rows are hashed by position, so moving a value here, or writing it as another type, makes rows
// already stored fail the chain check.
QList<QVariant> WriteFields(const WriteEntry& entry)
{
    QList<QVariant> fields;
    fields.reserve(WriteFieldCount);
    fields << Text(StoredTime(entry.time)) << Text(entry.operatorName) << Text(entry.port) << Text(entry.device)
           << qlonglong{entry.station} << qlonglong{entry.channel};
    for (const ChannelRegisters* registers : {&entry.before, &entry.written, &entry.readBack}) {
        for (const auto& value : *registers)
            fields << RegisterValue(value);
    }
    fields << Text(VerdictCode(entry.verdict)) << Text(entry.reason);
    return fields;
}

// Lists go in as one text with commas: the writes 12 and 15 become "12,15", an empty list an empty
// text. ParseReport writes the parsed entry out again through this function and compares, so a new
// form here would make it refuse the rows stored in the old one.
QList<QVariant> ReportFields(const ReportEntry& entry)
{
    QStringList ids;
    for (qint64 id : entry.writes)
        ids << QString::number(id);
    QStringList models;
    for (const ModelFound& model : entry.models)
        models << ModelCode(model);
    return {Text(StoredTime(entry.time)), Text(entry.operatorName), Text(entry.reference),
            Text(entry.referenceDue.toString(Qt::ISODate)), Text(ids.join(u',')), Text(models.join(u','))};
}

QList<QVariant> MigrationFields(const MigrationEntry& entry)
{
    return {Text(StoredTime(entry.time)), qlonglong{entry.fromVersion}, qlonglong{entry.toVersion}};
}

// The flag goes in as 1 or 0, since ParseLogin refuses a bool.
QList<QVariant> LoginFields(const LoginEntry& entry)
{
    return {Text(StoredTime(entry.time)), Text(entry.name), qlonglong{entry.success ? 1 : 0}};
}

QList<QVariant> AlarmFields(const AlarmEntry& entry)
{
    return {Text(StoredTime(entry.time)), qlonglong{entry.channel}, Text(entry.kind),   Text(entry.limit),
            Text(entry.value),            Text(entry.state),        Text(entry.operatorName)};
}

// Cells are checked from left to right and the first fault ends the parse. The form tells whether
// the verdict cell holds a word or a code; WriteFields writes the code.
Parsed<WriteEntry> ParseWrite(const QList<QVariant>& fields, VerdictForm form)
{
    if (fields.size() != WriteFieldCount)
        return Refuse<WriteEntry>(HistoryTexts::ColumnsCount());
    WriteEntry entry;
    const std::optional<QDateTime> time = IsText(fields[0]) ? TimeFromStored(fields[0].toString()) : std::nullopt;
    if (!time)
        return Refuse<WriteEntry>(HistoryTexts::ColumnTime());
    entry.time = *time;
    const std::array<QString, 3> texts = {HistoryTexts::ColumnOperator(), HistoryTexts::ColumnPort(),
                                          HistoryTexts::ColumnDevice()};
    // The texts array starts at field 1, hence i - 1. An empty text passes here, a NULL does not.
    for (qsizetype i = 1; i <= 3; ++i) {
        if (!IsText(fields[i]))
            return Refuse<WriteEntry>(texts[static_cast<std::size_t>(i - 1)]);
    }
    entry.operatorName = fields[1].toString();
    entry.port = fields[2].toString();
    entry.device = fields[3].toString();
    const std::optional<qlonglong> station = IntegerIn(fields[4], 0, 255);
    const std::optional<qlonglong> channel = IntegerIn(fields[5], 1, ChannelCount);
    if (!station || !channel)
        return Refuse<WriteEntry>(!station ? HistoryTexts::ColumnStation() : HistoryTexts::ColumnChannel());
    entry.station = static_cast<int>(*station);
    entry.channel = static_cast<int>(*channel);
    // The written block must be complete, while before and read back may have NULLs. With 7
    // registers the blocks start at 6, 13 and 20, and the verdict is at 27.
    if (!ReadRegisters(fields, 6, true, entry.before))
        return Refuse<WriteEntry>(HistoryTexts::ReportBefore());
    if (!ReadRegisters(fields, 6 + RegistersPerChannel, false, entry.written))
        return Refuse<WriteEntry>(HistoryTexts::ReportWritten());
    if (!ReadRegisters(fields, 6 + 2 * RegistersPerChannel, true, entry.readBack))
        return Refuse<WriteEntry>(HistoryTexts::ReportReadBack());
    const qsizetype tail = 6 + 3 * RegistersPerChannel;
    const std::optional<CheckVerdict> verdict =
        !IsText(fields[tail])         ? std::nullopt
        : form == VerdictForm::Words ? VerdictFromWord(fields[tail].toString())
                                     : VerdictFromCode(fields[tail].toString());
    if (!verdict || !IsText(fields[tail + 1]))
        return Refuse<WriteEntry>(!verdict ? HistoryTexts::ColumnVerdict() : HistoryTexts::ColumnReason());
    entry.verdict = *verdict;
    entry.reason = fields[tail + 1].toString();
    return {entry, {}};
}

Parsed<LoginEntry> ParseLogin(const QList<QVariant>& fields)
{
    if (fields.size() != LoginFieldCount)
        return Refuse<LoginEntry>(HistoryTexts::ColumnsCount());
    const std::optional<QDateTime> time = IsText(fields[0]) ? TimeFromStored(fields[0].toString()) : std::nullopt;
    if (!time)
        return Refuse<LoginEntry>(HistoryTexts::ColumnTime());
    if (!IsText(fields[1]))
        return Refuse<LoginEntry>(HistoryTexts::LoginName());
    const std::optional<qlonglong> success = IntegerIn(fields[2], 0, 1);
    if (!success)
        return Refuse<LoginEntry>(HistoryTexts::LoginSuccess());
    return {LoginEntry{*time, fields[1].toString(), *success == 1}, {}};
}

Parsed<AlarmEntry> ParseAlarm(const QList<QVariant>& fields)
{
    if (fields.size() != AlarmFieldCount)
        return Refuse<AlarmEntry>(HistoryTexts::ColumnsCount());
    const std::optional<QDateTime> time = IsText(fields[0]) ? TimeFromStored(fields[0].toString()) : std::nullopt;
    if (!time)
        return Refuse<AlarmEntry>(HistoryTexts::ColumnTime());
    const std::optional<qlonglong> channel = IntegerIn(fields[1], 1, ChannelCount);
    if (!channel)
        return Refuse<AlarmEntry>(HistoryTexts::AlarmChannel());
    // From the kind to the operator all cells are text; an empty one passes, a NULL does not.
    for (qsizetype i = 2; i < AlarmFieldCount; ++i) {
        if (!IsText(fields[i]))
            return Refuse<AlarmEntry>(HistoryTexts::AlarmText());
    }
    return {AlarmEntry{*time, int(*channel), fields[2].toString(), fields[3].toString(), fields[4].toString(),
                       fields[5].toString(), fields[6].toString()},
            {}};
}

Parsed<MigrationEntry> ParseMigration(const QList<QVariant>& fields)
{
    if (fields.size() != MigrationFieldCount)
        return Refuse<MigrationEntry>(HistoryTexts::ColumnsCount());
    const std::optional<QDateTime> time = IsText(fields[0]) ? TimeFromStored(fields[0].toString()) : std::nullopt;
    if (!time)
        return Refuse<MigrationEntry>(HistoryTexts::ColumnTime());
    const std::optional<qlonglong> from = IntegerIn(fields[1], 0, HighestVersion);
    const std::optional<qlonglong> to = IntegerIn(fields[2], 0, HighestVersion);
    // A migration has to raise the version: 1 to 2 passes, 2 to 2 and 3 to 1 are refused.
    if (!from || !to || *from >= *to)
        return Refuse<MigrationEntry>(HistoryTexts::MigrationVersions());
    return {MigrationEntry{*time, int(*from), int(*to)}, {}};
}

Parsed<ReportEntry> ParseReport(const QList<QVariant>& fields)
{
    if (fields.size() != ReportFieldCount)
        return Refuse<ReportEntry>(HistoryTexts::ColumnsCount());
    const std::optional<QDateTime> time = IsText(fields[0]) ? TimeFromStored(fields[0].toString()) : std::nullopt;
    if (!time)
        return Refuse<ReportEntry>(HistoryTexts::ColumnTime());
    if (!IsText(fields[1]))
        return Refuse<ReportEntry>(HistoryTexts::ColumnOperator());
    // A cell that is not text becomes an empty string, which ReferenceAcceptable refuses, so the
    // type needs no message of its own.
    const QString reference = IsText(fields[2]) ? fields[2].toString() : QString();
    if (!ReferenceAcceptable(reference))
        return Refuse<ReportEntry>(HistoryTexts::ReportReference());
    const QString dueText = IsText(fields[3]) ? fields[3].toString() : QString();
    const QDate due = QDate::fromString(dueText, Qt::ISODate);
    // The date is written out again and compared, so that just the form ReportFields writes is
    // taken, not another spelling that Qt can also read.
    if (!due.isValid() || due.toString(Qt::ISODate) != dueText)
        return Refuse<ReportEntry>(HistoryTexts::ReportReferenceDue());
    if (!IsText(fields[4]))
        return Refuse<ReportEntry>(HistoryTexts::ReportRows());
    QList<qint64> writes;
    const QString idsText = fields[4].toString();
    for (const QString& id : idsText.split(u',', Qt::SkipEmptyParts)) {
        bool number = false;
        const qint64 value = id.toLongLong(&number);
        // Ids start at 1, and "05" is refused although it converts, because 5 is written back as
        // "5".
        if (!number || value < 1 || QString::number(value) != id)
            return Refuse<ReportEntry>(HistoryTexts::ReportRows());
        writes << value;
    }
    ReportEntry entry{*time, fields[1].toString(), reference, due, writes, {}};
    // Catches what the split passes over: "12,,15" gives 12 and 15, which are written back as
    // "12,15" and so differ from the cell.
    if (ReportFields(entry)[4] != fields[4])
        return Refuse<ReportEntry>(HistoryTexts::ReportRows());
    // NULL: a row made before the console judged what answered.
    if (fields[5].isNull())
        return {entry, {}};
    if (!IsText(fields[5]))
        return Refuse<ReportEntry>(HistoryTexts::ReportModels());
    for (const QString& code : fields[5].toString().split(u',', Qt::SkipEmptyParts)) {
        const std::optional<ModelFound> model = ModelFromCode(code);
        if (!model)
            return Refuse<ReportEntry>(HistoryTexts::ReportModels());
        entry.models << *model;
    }
    // One model for each write, in the same order, so the two lists must be equally long; writing
    // them back again refuses stray commas.
    if (entry.models.size() != entry.writes.size() || ReportFields(entry)[5] != fields[5])
        return Refuse<ReportEntry>(HistoryTexts::ReportModels());
    return {entry, {}};
}

bool ReferenceAcceptable(const QString& reference)
{
    // Blanks at either end are refused rather than trimmed, so the text that passes is the text
    // that is stored. The length counts UTF-16 units.
    if (reference.trimmed().isEmpty() || reference.trimmed() != reference || reference.size() > LongestReference)
        return false;
    // Control characters include tabs and line feeds, which keeps the reference on one line.
    return std::none_of(reference.begin(), reference.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Sixty-four '0' characters, not zero bytes, so it passes IsChainValue like a real hash. ParseHead
// requires it for a table without rows.
QByteArray ChainStart()
{
    return QByteArray(64, '0');
}

// Hashes the previous row's hash, the field count and then the values. As the previous hash goes
// in first, a change to one row carries on into the hashes computed after it. With a key the
// result is an HMAC-SHA-256, with an empty key a plain SHA-256; the two differ, so a chain has to
// be checked with the key it was made with.
QByteArray RowHash(const QByteArray& key, const QByteArray& previousHash, const QList<QVariant>& fields)
{
    // Generic, so that both hash classes are fed the same bytes.
    auto feed = [&](auto& hash) {
        hash.addData(previousHash);
        hash.addData(QByteArray::number(fields.size()) + ';');
        for (const QVariant& value : fields)
            AddValue(hash, value);
    };
    if (key.isEmpty()) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        feed(hash);
        return hash.result().toHex();
    }
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
    feed(mac);
    return mac.result().toHex();
}

// Lower case only, as toHex writes it: chain values are compared byte by byte, and an upper-case
// copy would not match.
bool IsChainValue(const QByteArray& value)
{
    return value.size() == 64 &&
           std::all_of(value.begin(), value.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A report row whose models are NULL is hashed over its first five fields. RowHash feeds the count
// too, so passing all six would start with "6;" instead of "5;" and add a NULL, giving another
// hash. An empty text is not NULL and stays in.
QList<QVariant> ChainedFields(Table table, const QList<QVariant>& fields)
{
    if (table == Table::Reports && fields.size() == ReportFieldCount && fields.last().isNull())
        return fields.first(ReportFieldCount - 1);
    return fields;
}

// Rows must come in chain order. After the first bad row the rest are refused without being
// counted, so broken_ keeps that row's position, counted from 1.
bool ChainChecker::Add(const StoredRow& row)
{
    if (broken_ > 0)
        return false;
    ++rows_;
    const QString problem = table_ == Table::Writes       ? ParseWrite(row.fields, rule_.verdicts).problem
                            : table_ == Table::Logins     ? ParseLogin(row.fields).problem
                            : table_ == Table::Alarms     ? ParseAlarm(row.fields).problem
                            : table_ == Table::Migrations ? ParseMigration(row.fields).problem
                                                          : ParseReport(row.fields).problem;
    // A cell that is not text becomes an empty array. For the row's own hash that fails both
    // checks below, as neither IsChainValue nor RowHash yields an empty value.
    const QByteArray previous = IsText(row.previousHash) ? row.previousHash.toString().toLatin1() : QByteArray();
    const QByteArray stored = IsText(row.hash) ? row.hash.toString().toLatin1() : QByteArray();
    // With formOnly the hash need only look like one and is not recomputed; the link to the
    // previous row is still compared below.
    const bool holds = rule_.formOnly ? IsChainValue(stored) : stored == RowHash(rule_.key, previous_, ChainedFields(table_, row.fields));
    if (!problem.isEmpty() || previous != previous_ || !holds) {
        broken_ = rows_;
        // Empty when the row parses but its link or hash does not hold, so an empty problem_ alone
        // does not mean that the chain is whole.
        problem_ = problem;
        return false;
    }
    // Moves on just for a row that passed; the next row must name this hash as its previous one.
    previous_ = stored;
    return true;
}

} // namespace HistoryRows
