/*
 * Puts a transition into the texts of an AlarmEntry, which both journals share so that their
 * wording agrees. AlarmHistoryJournal hands the entry to the history writer, while AlarmCsvJournal
 * appends it as one line. The CSV file is opened and closed for each transition, so no handle is
 * held between calls.
 */
#include "alarms/AlarmJournal.h"

#include "alarms/AlarmRules.h"
#include "codec/ReadingText.h"
#include "history/HistoryWriter.h"
#include "shared/CsvField.h"
#include "shared/IsoLocalTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

QString StateName(AlarmState state)
{
    // In the order of AlarmState.
    static constexpr const char* Names[] = {"normal", "active-unacknowledged", "active-acknowledged",
                                            "cleared-unacknowledged"};
    return QString::fromLatin1(Names[static_cast<int>(state)]);
}

QString LimitText(AlarmKind kind, int limit)
{
    // A stale limit of 5 gives "5", a high limit of 4050 gives "40.50".
    return kind == AlarmKind::Stale ? QString::number(limit) : HundredthsText(limit);
}

QByteArray AlarmCsvHeader()
{
    return QByteArrayLiteral("time,channel,kind,limit,value,state,operator\n");
}

AlarmEntry AlarmEntryOf(const AlarmTransition& t)
{
    // Only the state reached is kept, not the one left.
    return AlarmEntry{t.time,
                      t.channel,
                      KindName(t.kind),
                      LimitText(t.kind, t.limit),
                      t.value ? ReadingTextWithDot(static_cast<std::uint16_t>(*t.value)) : QString(),
                      StateName(t.to),
                      t.operatorName};
}

QByteArray AlarmCsvLine(const AlarmTransition& t)
{
    const AlarmEntry e = AlarmEntryOf(t);
    QStringList cells;
    // The cells must stay in the column order of AlarmCsvHeader.
    cells << IsoLocalTime(e.time) << QString::number(e.channel) << e.kind << e.limit << e.value << e.state
          << CsvField(e.operatorName);
    return cells.join(u',').toUtf8() + '\n';
}

std::optional<QString> AlarmHistoryJournal::Keep(const AlarmTransition& transition)
{
    history_.Add(AlarmEntryOf(transition));
    return std::nullopt;
}

std::optional<QString> AlarmCsvJournal::Keep(const AlarmTransition& transition)
{
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("mkdir %1").arg(info.absolutePath());
    QFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return file.errorString();
    QByteArray bytes = AlarmCsvLine(transition);
    // An existing but empty file gets the header too, in the same write as its first line.
    if (file.size() == 0)
        bytes.prepend(AlarmCsvHeader());
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    if (!file.flush())
        return file.errorString();
    file.close();
    // close() returns nothing, so a failure in it shows only through error().
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return std::nullopt;
}
