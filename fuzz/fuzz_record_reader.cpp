// The record format in memory. Input: a count c of operation bytes (first
// byte, mod 16), c operation bytes, then the text. The operations
// (BeginRecord, ReadText, ReadInt16, ReadInt32) are repeated until the text
// ends or a read fails, the way the one-record files are read. Then the bytes
// are read as the files of records are: a record of two texts a line.

#include "Check.h"

#include "settings/RecordFormat.h"

#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

enum class Op { Begin, Text, Int16, Int32 };

struct Field {
    Op op;
    RecordField value;
};
using Record = std::vector<Field>;

// Whole-number rule stated apart from the reader: an optional minus and ASCII
// digits only, within the width's range.
std::optional<qint64> ExpectedInteger(const QString& text, Op op)
{
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const bool negative = i == 1;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text[j] < u'0' || text[j] > u'9')
            return std::nullopt;
    }
    while (i + 1 < text.size() && text[i] == u'0')
        ++i;
    if (text.size() - i > 11)
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    if (negative)
        value = -value;
    const qint64 low = op == Op::Int16 ? INT16_MIN : INT32_MIN;
    const qint64 high = op == Op::Int16 ? INT16_MAX : INT32_MAX;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<qint64> ReadInteger(RecordReader& reader, Op op)
{
    if (op == Op::Int16) {
        const auto value = reader.ReadInt16();
        return value ? std::optional<qint64>(*value) : std::nullopt;
    }
    const auto value = reader.ReadInt32();
    return value ? std::optional<qint64>(*value) : std::nullopt;
}

bool Storable(const QString& text)
{
    return !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n');
}

// After a fault every read fails and the problem stays as it was.
void CheckStaysAtFault(RecordReader& reader)
{
    const QString problem = reader.Problem();
    VX_CHECK(!problem.isEmpty());
    VX_CHECK(!reader.ReadText());
    VX_CHECK(!reader.ReadInt16());
    VX_CHECK(!reader.ReadInt32());
    VX_CHECK(reader.Problem() == problem);
}

// A record a line: the lines give back the bytes, numbered one a line end;
// each is blank, a record of two texts or a problem, and a record read is one
// that can be written again and reads back the same.
void CheckRecordLines(const QByteArray& bytes)
{
    const QList<RecordLine> lines = SplitRecordLines(bytes);
    QByteArray joined;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const RecordLine& line = lines[i];
        VX_CHECK(line.number == i + 1);
        VX_CHECK(!line.bytes.contains('\r') && !line.bytes.contains('\n'));
        VX_CHECK(line.end == "\r\n" || line.end == "\n" || line.end == "\r" ||
                 (line.end.isEmpty() && i + 1 == lines.size()));
        joined += line.bytes + line.end;
        const LineRecord record = ReadRecordLine(line, 2);
        VX_CHECK(int(record.blank) + int(record.problem.has_value()) + int(!record.fields.isEmpty()) == 1);
        if (record.problem)
            VX_CHECK(!record.problem->isEmpty());
        if (record.fields.isEmpty())
            continue;
        VX_CHECK(record.fields.size() == 2);
        for (const QString& field : record.fields)
            VX_CHECK(Storable(field) && !field.contains(QChar(0)));
        const EncodedRecord encoded = EncodeRecord({record.fields[0], record.fields[1]});
        VX_CHECK(!encoded.problem);
        const LineRecord again = ReadRecordLine({line.number, encoded.bytes.chopped(2), "\r\n"}, 2);
        VX_CHECK(!again.problem && again.fields == record.fields);
    }
    VX_CHECK(joined == bytes);
}

// Encodes the records that can be stored and reads them back with the same operations.
void CheckRoundTrip(const std::vector<Record>& records)
{
    QByteArray bytes;
    std::vector<const Record*> written;
    for (const Record& record : records) {
        if (record.empty())
            continue; // a record of no fields would be a blank line
        QList<RecordField> fields;
        bool storable = true;
        for (const Field& field : record) {
            fields.append(field.value);
            if (const auto* text = std::get_if<QString>(&field.value))
                storable = storable && Storable(*text);
        }
        const EncodedRecord encoded = EncodeRecord(fields);
        VX_CHECK(encoded.problem.has_value() == !storable);
        VX_CHECK(encoded.problem.has_value() == encoded.bytes.isEmpty());
        if (!storable)
            continue;
        VX_CHECK(encoded.bytes.endsWith("\r\n"));
        bytes += encoded.bytes;
        written.push_back(&record);
    }

    RecordReader reader(QString::fromUtf8(bytes));
    for (const Record* record : written) {
        reader.BeginRecord();
        for (const Field& field : *record) {
            if (field.op == Op::Text) {
                const std::optional<QString> text = reader.ReadText();
                VX_CHECK(text && *text == std::get<QString>(field.value));
            } else {
                const std::optional<qint64> number = ReadInteger(reader, field.op);
                VX_CHECK(number && *number == std::get<qint64>(field.value));
            }
        }
    }
    VX_CHECK(reader.Problem().isEmpty());
    VX_CHECK(reader.AtEnd());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t opCount = std::min<std::size_t>(data[0] % 16, size - 1);
    std::vector<Op> ops;
    for (std::size_t i = 0; i < opCount; ++i)
        ops.push_back(static_cast<Op>(data[1 + i] % 4));
    // Operations without a read would never reach the end of the text.
    if (std::all_of(ops.begin(), ops.end(), [](Op op) { return op == Op::Begin; }))
        ops.push_back(Op::Text);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1 + opCount), qsizetype(size - 1 - opCount));
    const QString text = QString::fromUtf8(bytes);

    // The reader under test, and a twin that takes every field as text: an
    // integer read must agree with the text of the same field.
    RecordReader reader(text);
    RecordReader twin(text);
    std::vector<Record> records(1);
    // Every read that succeeds takes at least a character or the end of the text.
    const std::size_t maxReads = 2 * static_cast<std::size_t>(text.size()) + 2;
    std::size_t reads = 0;
    bool failed = false;
    while (!failed && !reader.AtEnd()) {
        VX_CHECK(twin.AtEnd() == reader.AtEnd());
        for (Op op : ops) {
            if (op == Op::Begin) {
                reader.BeginRecord();
                twin.BeginRecord();
                records.emplace_back();
                continue;
            }
            VX_CHECK(++reads <= maxReads);
            const std::optional<QString> field = twin.ReadText();
            if (!field) {
                // A fault of the field structure is the same for either kind of read.
                if (op == Op::Text)
                    VX_CHECK(!reader.ReadText());
                else
                    VX_CHECK(!ReadInteger(reader, op));
                VX_CHECK(reader.Problem() == twin.Problem());
                failed = true;
                break;
            }
            VX_CHECK(!field->contains(u'\r') && !field->contains(u'\n'));
            if (op == Op::Text) {
                const std::optional<QString> value = reader.ReadText();
                VX_CHECK(value && *value == *field);
                records.back().push_back({op, *value});
            } else {
                const std::optional<qint64> expected = ExpectedInteger(*field, op);
                const std::optional<qint64> value = ReadInteger(reader, op);
                VX_CHECK(value == expected);
                if (!value) {
                    failed = true;
                    break;
                }
                records.back().push_back({op, *value});
            }
            VX_CHECK(reader.Problem().isEmpty());
            if (reader.AtEnd())
                break;
        }
    }
    if (!failed) {
        // At the end a further field is a fault of its own.
        VX_CHECK(reader.Problem().isEmpty());
        VX_CHECK(!reader.ReadText());
    }
    CheckStaysAtFault(reader);
    CheckRoundTrip(records);
    CheckRecordLines(bytes);
    return 0;
}
