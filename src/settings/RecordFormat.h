#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// The record format of the settings files: fields separated by one comma,
// records ended by CR LF, text between double quotes with nothing escaped,
// integers as plain decimal digits.
//
// Since nothing is escaped, a text holding a double quote, CR or LF cannot be
// written so that it reads back the same; writing refuses such a text instead
// of storing something that would later read as other fields.

// Takes fields one after another across line ends. A reader asks for a number
// of fields, not for a line. On a fault the read returns no value and Problem()
// names it; the reader then stays at the fault. A blank line is a fault: in the
// one-record files it would shift every field.
class RecordReader {
public:
    // firstLine: the line of the text's start, for the messages.
    explicit RecordReader(QString text, int firstLine = 1);

    // True when no field is left: the end of the text, reached not straight
    // after a comma.
    bool AtEnd() const;

    // Numbers the following fields from 1 again (for the messages).
    void BeginRecord();

    std::optional<QString> ReadText();
    std::optional<std::int16_t> ReadInt16();
    std::optional<std::int32_t> ReadInt32();
    // Whether the last field read was written between quotes.
    bool LastFieldQuoted() const { return quoted_; }

    const QString& Problem() const { return problem_; }

private:
    std::optional<QString> ReadField();
    std::optional<qint64> ReadInteger(qint64 min, qint64 max, int bits);
    bool AtLineEnd() const;
    void SkipLineEnd();
    void SkipBlanks();
    void Fail(const QString& problem);

    QString text_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int field_ = 0;           // fields taken in the current record
    bool afterComma_ = false; // the next field follows a comma on the same line
    bool quoted_ = false;
    QString problem_;
};

using RecordField = std::variant<QString, qint64>;

struct EncodedRecord {
    QByteArray bytes;               // the record with its CR LF, system encoding
    std::optional<QString> problem; // why it cannot be written
};

EncodedRecord EncodeRecord(const QList<RecordField>& fields);

// Text of a settings file decoded from the system encoding, or why it cannot
// be had (missing, unreadable, too large, not text).
struct FileText {
    QString text;
    std::optional<QString> problem;
};

FileText ReadFileText(const QString& path);

// Bytes of a settings file, or why they cannot be had (missing, unreadable, too large).
struct FileBytes {
    QByteArray bytes;
    std::optional<QString> problem;
};

FileBytes ReadFileBytes(const QString& path);

// The files of many records hold one record a line, and a line that cannot be
// read costs its own record only: each line is decoded and read on its own,
// so a short record, a stray quote or a byte outside the encoding never
// reaches into the next line. CR LF, a lone LF and a lone CR each end a line.
struct RecordLine {
    int number = 1;  // counted from 1
    QByteArray bytes; // without its line end
    QByteArray end;   // the line end as it was, empty on a last line without one
};

QList<RecordLine> SplitRecordLines(const QByteArray& bytes);

struct LineRecord {
    bool blank = false; // empty or of blanks only: no record at all
    QStringList fields;
    std::optional<QString> problem; // why the line is no record of fieldCount texts
};

// The line as a record of fieldCount text fields: every field there, none
// empty without quotes (a comma with nothing after it leaves a field
// missing), nothing after the last one.
LineRecord ReadRecordLine(const RecordLine& line, int fieldCount);
