// The record format in memory. Input: a count c of operation bytes (first
// byte, mod 16), c operation bytes, then the text; bit 4 of the first byte
// makes the reader pass over blank lines. The operations (BeginRecord,
// ReadText, ReadInt16, ReadInt32) are repeated until the text ends or a read
// fails, the way the settings readers take their records. Then the text is
// read as the record files are: pairs of texts, passing over faulty records.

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

// Pairs of texts to the end, each faulty record passed over: the reading
// always ends, record lines never go back, and a skip clears the fault.
void CheckSkippingReader(const QString& text)
{
    RecordReader reader(text, RecordReader::BlankLines::Skip);
    const qsizetype maxRecords = text.size() + 2;
    qsizetype records = 0;
    int line = 1;
    while (!reader.AtEnd()) {
        VX_CHECK(++records <= maxRecords);
        reader.BeginRecord();
        const std::optional<QString> first = reader.ReadText();
        const std::optional<QString> second = first ? reader.ReadText() : std::nullopt;
        VX_CHECK(reader.RecordLine() >= line);
        line = reader.RecordLine();
        if (!second) {
            VX_CHECK(!reader.Problem().isEmpty());
            reader.SkipFaultyRecord();
            VX_CHECK(reader.Problem().isEmpty());
            continue;
        }
        for (const QString* field : {&*first, &*second})
            VX_CHECK(!field->contains(u'\r') && !field->contains(u'\n'));
    }
}

// Encodes the records that can be stored and reads them back with the same operations.
void CheckRoundTrip(const std::vector<Record>& records, RecordReader::BlankLines blankLines)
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

    RecordReader reader(QString::fromUtf8(bytes), blankLines);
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
    const auto blankLines =
        (data[0] & 0x10) ? RecordReader::BlankLines::Skip : RecordReader::BlankLines::Refuse;
    std::vector<Op> ops;
    for (std::size_t i = 0; i < opCount; ++i)
        ops.push_back(static_cast<Op>(data[1 + i] % 4));
    // Operations without a read would never reach the end of the text.
    if (std::all_of(ops.begin(), ops.end(), [](Op op) { return op == Op::Begin; }))
        ops.push_back(Op::Text);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1 + opCount), qsizetype(size - 1 - opCount));

    // The reader under test, and a twin that takes every field as text: an
    // integer read must agree with the text of the same field.
    RecordReader reader(text, blankLines);
    RecordReader twin(text, blankLines);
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
    CheckRoundTrip(records, blankLines);
    CheckSkippingReader(text);
    return 0;
}
