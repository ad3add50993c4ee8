/*
 * Turns a head into its text form and back, and checks its mac. HeadText and MacHolds both build
 * the hashed bytes with SignedPart from the fields, so a copy whose blanks or line ends changed on
 * the way still verifies once parsed. ParseHead judges form and counts but not the mac; a caller
 * that needs proof has to call MacHolds with the key afterwards.
 */
#include "history/HistoryHead.h"

#include "history/HistoryRows.h"
#include "texts/HistoryTexts.h"

#include <QList>
#include <QMessageAuthenticationCode>

namespace HistoryHeads {
namespace {

const QByteArray Magic = QByteArrayLiteral("history-head 1");

// The magic line and the table lines with their line ends, without the mac line. Any change to
// these bytes makes heads already written fail MacHolds.
QByteArray SignedPart(const Head& head)
{
    QByteArray text = Magic + '\n';
    for (std::size_t i = 0; i < TableCount; ++i) {
        const TableHead& table = head.tables[i];
        text += QByteArray(TableNames[i]) + ' ' + QByteArray::number(table.lastId) + ' ' +
                QByteArray::number(table.rows) + ' ' + table.chain + '\n';
    }
    return text;
}

QByteArray Mac(const QByteArray& text, const QByteArray& key)
{
    return QMessageAuthenticationCode::hash(text, key, QCryptographicHash::Sha256).toHex();
}

// A count as written: decimal digits, no sign, no leading zero.
std::optional<qint64> Count(const QByteArray& text)
{
    // Fifteen digits stay far below the limit of qint64, so toLongLong cannot overflow; "0"
    // passes, "007" does not.
    if (text.isEmpty() || text.size() > 15 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return text.toLongLong();
}

ParsedHead Refuse(const QString& problem)
{
    return {std::nullopt, problem};
}

} // namespace

QString HeadPathOf(const QString& databasePath)
{
    return databasePath + QStringLiteral(".head");
}

QByteArray HeadText(const Head& head, const QByteArray& key)
{
    const QByteArray text = SignedPart(head);
    return text + "mac " + Mac(text, key) + '\n';
}

ParsedHead ParseHead(const QByteArray& text)
{
    if (text.size() > LargestHead)
        return Refuse(HistoryTexts::HeadTooLarge());
    QList<QByteArray> lines;
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    if (lines.isEmpty() || lines[0] != Magic)
        return Refuse(HistoryTexts::HeadNotAHead());
    // The magic line, five table lines and the mac line make 7.
    if (lines.size() != 2 + qsizetype(TableCount))
        return Refuse(HistoryTexts::HeadLineCount().arg(2 + TableCount));
    Head head;
    for (std::size_t i = 0; i < TableCount; ++i) {
        const QList<QByteArray> fields = lines[qsizetype(i) + 1].simplified().split(' ');
        const QString name = QString::fromLatin1(TableNames[i]);
        if (fields.size() != 4 || fields[0] != TableNames[i])
            return Refuse(HistoryTexts::HeadTableLine().arg(qsizetype(i) + 2).arg(name));
        const std::optional<qint64> lastId = Count(fields[1]);
        const std::optional<qint64> rows = Count(fields[2]);
        // Gaps in the ids are allowed, more rows than the last id are not, and both are zero
        // together: "12 10" passes, "10 12" and "3 0" are refused.
        if (!lastId || !rows || *rows > *lastId || (*rows == 0) != (*lastId == 0))
            return Refuse(HistoryTexts::HeadCounts().arg(name));
        if (!HistoryRows::IsChainValue(fields[3]) || (*rows == 0 && fields[3] != HistoryRows::ChainStart()))
            return Refuse(HistoryTexts::HeadChainValue().arg(name));
        head.tables[i] = TableHead{*lastId, *rows, fields[3]};
    }
    const QList<QByteArray> mac = lines.last().simplified().split(' ');
    if (mac.size() != 2 || mac[0] != "mac" || !HistoryRows::IsChainValue(mac[1]))
        return Refuse(HistoryTexts::HeadMacLine());
    head.mac = mac[1];
    return {head, {}};
}

bool MacHolds(const Head& head, const QByteArray& key)
{
    // An empty key would still give a mac, but one that takes no secret to make, so it does not
    // count.
    return !key.isEmpty() && Mac(SignedPart(head), key) == head.mac;
}

} // namespace HistoryHeads
