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
// names it; the reader then stays at the fault until SkipFaultyRecord().
class RecordReader {
public:
    // Refuse: a blank line is a fault, as for the one-record files, where it
    // would shift every field. Skip: lines empty or of blanks are passed over
    // as if they were not there, as for the files of many records.
    enum class BlankLines { Refuse, Skip };

    explicit RecordReader(QString text, BlankLines blankLines = BlankLines::Refuse);

    // True when no field is left: the end of the text, reached not straight
    // after a comma.
    bool AtEnd() const;

    // Numbers the following fields from 1 again (for the messages).
    void BeginRecord();

    std::optional<QString> ReadText();
    std::optional<std::int16_t> ReadInt16();
    std::optional<std::int32_t> ReadInt32();

    const QString& Problem() const { return problem_; }
    // Line of the current record's first field.
    int RecordLine() const { return recordLine_; }
    // After a fault: drops the rest of the faulty record's last line and goes
    // on with the next line as the start of a new record.
    void SkipFaultyRecord();

private:
    std::optional<QString> ReadField();
    std::optional<qint64> ReadInteger(qint64 min, qint64 max, int bits);
    bool AtLineEnd() const;
    void SkipLineEnd();
    void SkipBlanks();
    void SkipBlankLines();
    void Fail(const QString& problem);

    QString text_;
    BlankLines blankLines_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int recordLine_ = 1;
    int fieldLine_ = 1; // line where the last field read began
    int faultLine_ = 0;
    int field_ = 0;           // fields taken in the current record
    bool afterComma_ = false; // the next field follows a comma on the same line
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
