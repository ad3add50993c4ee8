#include "settings/RecordFormat.h"

#include "texts/SettingsTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <utility>

namespace {

// Settings files are a few lines; anything far larger is not one of them and
// is refused rather than read into memory.
constexpr qint64 MaxFileSize = 1024 * 1024;

// Far more than a name, a password hash or a device path takes; a longer
// line is refused before it is decoded or shown.
constexpr qsizetype MaxLineLength = 4096;

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The field as written, cut short so a stray long line cannot flood a message.
QString Cut(const QString& value)
{
    constexpr qsizetype MaxShown = 40;
    return value.size() > MaxShown ? value.left(MaxShown) + QStringLiteral("...") : value;
}

} // namespace

RecordReader::RecordReader(QString text, int firstLine) : text_(std::move(text)), line_(firstLine) {}

bool RecordReader::AtEnd() const
{
    return pos_ >= text_.size() && !afterComma_;
}

void RecordReader::BeginRecord()
{
    field_ = 0;
}

bool RecordReader::AtLineEnd() const
{
    return pos_ < text_.size() && (text_[pos_] == u'\r' || text_[pos_] == u'\n');
}

// CR LF ends a record; a lone LF or CR from a hand edit counts the same.
void RecordReader::SkipLineEnd()
{
    if (pos_ < text_.size() && text_[pos_] == u'\r')
        ++pos_;
    if (pos_ < text_.size() && text_[pos_] == u'\n')
        ++pos_;
    ++line_;
}

void RecordReader::SkipBlanks()
{
    while (pos_ < text_.size() && IsBlank(text_[pos_]))
        ++pos_;
}

void RecordReader::Fail(const QString& problem)
{
    problem_ = problem;
}

std::optional<QString> RecordReader::ReadField()
{
    if (!problem_.isEmpty())
        return std::nullopt;
    ++field_;
    if (!afterComma_) {
        // A field that does not follow a comma starts a line.
        if (pos_ >= text_.size()) {
            Fail(SettingsTexts::EndsBeforeField(field_));
            return std::nullopt;
        }
        qsizetype p = pos_;
        while (p < text_.size() && IsBlank(text_[p]))
            ++p;
        if (p >= text_.size() || text_[p] == u'\r' || text_[p] == u'\n') {
            Fail(SettingsTexts::BlankLine(line_));
            return std::nullopt;
        }
    }
    afterComma_ = false;
    SkipBlanks();

    QString value;
    quoted_ = pos_ < text_.size() && text_[pos_] == u'"';
    if (quoted_) {
        const qsizetype start = pos_ + 1;
        qsizetype close = start;
        while (close < text_.size() && text_[close] != u'"' && text_[close] != u'\r' && text_[close] != u'\n')
            ++close;
        // A quote left open would swallow the following records, so the field is refused.
        if (close >= text_.size() || text_[close] != u'"') {
            Fail(SettingsTexts::NoClosingQuote(field_, line_));
            return std::nullopt;
        }
        value = text_.mid(start, close - start);
        pos_ = close + 1;
        SkipBlanks();
        if (pos_ < text_.size() && !AtLineEnd() && text_[pos_] != u',') {
            Fail(SettingsTexts::TextAfterClosingQuote(field_, line_));
            return std::nullopt;
        }
    } else {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] != u',' && !AtLineEnd())
            ++pos_;
        value = text_.mid(start, pos_ - start);
        while (!value.isEmpty() && IsBlank(value.back()))
            value.chop(1);
        // No field is written with a quote inside: one there was meant to open or close a text.
        if (value.contains(u'"')) {
            Fail(SettingsTexts::StrayQuote(field_, line_));
            return std::nullopt;
        }
    }

    if (pos_ < text_.size() && text_[pos_] == u',') {
        ++pos_;
        afterComma_ = true;
    } else if (AtLineEnd()) {
        SkipLineEnd();
    }
    return value;
}

std::optional<QString> RecordReader::ReadText()
{
    return ReadField();
}

std::optional<qint64> RecordReader::ReadInteger(qint64 min, qint64 max, int bits)
{
    const std::optional<QString> value = ReadField();
    if (!value)
        return std::nullopt;
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    if (!integer.match(*value).hasMatch()) {
        Fail(SettingsTexts::NotANumber(field_, Cut(*value)));
        return std::nullopt;
    }
    bool ok = false;
    const qint64 number = value->toLongLong(&ok);
    if (!ok || number < min || number > max) {
        Fail(SettingsTexts::OutOfRange(field_, bits, Cut(*value)));
        return std::nullopt;
    }
    return number;
}

std::optional<std::int16_t> RecordReader::ReadInt16()
{
    const auto number = ReadInteger(INT16_MIN, INT16_MAX, 16);
    return number ? std::optional<std::int16_t>(static_cast<std::int16_t>(*number)) : std::nullopt;
}

std::optional<std::int32_t> RecordReader::ReadInt32()
{
    const auto number = ReadInteger(INT32_MIN, INT32_MAX, 32);
    return number ? std::optional<std::int32_t>(static_cast<std::int32_t>(*number)) : std::nullopt;
}

EncodedRecord EncodeRecord(const QList<RecordField>& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        if (const auto* text = std::get_if<QString>(&fields[i])) {
            if (text->contains(u'"') || text->contains(u'\r') || text->contains(u'\n'))
                return {{}, SettingsTexts::FieldNotStorable(static_cast<int>(i + 1))};
            line += u'"' + *text + u'"';
        } else {
            line += QString::number(std::get<qint64>(fields[i]));
        }
    }
    line += QStringLiteral("\r\n");
    QStringEncoder encoder(QStringConverter::System);
    QByteArray bytes = encoder(line);
    if (encoder.hasError())
        return {{}, SettingsTexts::RecordNotEncodable()};
    return {bytes, std::nullopt};
}

FileBytes ReadFileBytes(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {{}, SettingsTexts::Missing()};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, SettingsTexts::CannotRead(file.errorString())};
    if (file.size() > MaxFileSize)
        return {{}, SettingsTexts::TooLarge(file.size())};
    QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, SettingsTexts::CannotRead(file.errorString())};
    if (bytes.size() > MaxFileSize)
        return {{}, SettingsTexts::TooLargeUnsized()};
    return {std::move(bytes), std::nullopt};
}

FileText ReadFileText(const QString& path)
{
    const FileBytes file = ReadFileBytes(path);
    if (file.problem)
        return {{}, file.problem};
    // Stateless: a character cut short at the end of the file is an error, not silently dropped.
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    QString text = decoder(file.bytes);
    if (decoder.hasError())
        return {{}, SettingsTexts::NotText()};
    return {text, std::nullopt};
}

QList<RecordLine> SplitRecordLines(const QByteArray& bytes)
{
    QList<RecordLine> lines;
    qsizetype start = 0;
    int number = 1;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n')
            ++next;
        lines.append({number++, bytes.mid(start, end - start), bytes.mid(end, next - end)});
        start = next;
    }
    return lines;
}

LineRecord ReadRecordLine(const RecordLine& line, int fieldCount)
{
    LineRecord record;
    if (line.bytes.size() > MaxLineLength) {
        record.problem = SettingsTexts::LineTooLong(MaxLineLength);
        return record;
    }
    if (line.bytes.contains('\0')) {
        record.problem = SettingsTexts::HoldsNul();
        return record;
    }
    // A byte order mark is dropped at the start of the file only, as a decoder of the whole file would.
    QStringDecoder decoder(QStringConverter::System,
                           line.number == 1 ? QStringConverter::Flag::Stateless
                                            : QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder(line.bytes);
    if (decoder.hasError()) {
        record.problem = SettingsTexts::NotText();
        return record;
    }
    record.blank = std::all_of(text.begin(), text.end(), IsBlank);
    if (record.blank)
        return record;
    RecordReader reader(text, line.number);
    reader.BeginRecord();
    QStringList fields;
    for (int field = 1; field <= fieldCount; ++field) {
        if (reader.AtEnd()) {
            record.problem = SettingsTexts::TooFewFields(field - 1, fieldCount);
            return record;
        }
        const std::optional<QString> value = reader.ReadText();
        if (!value) {
            record.problem = reader.Problem();
            return record;
        }
        if (value->isEmpty() && !reader.LastFieldQuoted()) {
            record.problem = SettingsTexts::MissingField(field);
            return record;
        }
        fields.append(*value);
    }
    if (!reader.AtEnd())
        record.problem = SettingsTexts::TooManyFields(fieldCount);
    else
        record.fields = fields;
    return record;
}
