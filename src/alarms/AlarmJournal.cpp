#include "alarms/AlarmJournal.h"

#include "alarms/AlarmRules.h"
#include "codec/ReadingText.h"
#include "files/AppendToFile.h"
#include "history/HistoryWriter.h"
#include "shared/CsvField.h"
#include "shared/IsoLocalTime.h"

#include <QDir>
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
    return kind == AlarmKind::Stale ? QString::number(limit) : HundredthsText(limit);
}

QByteArray AlarmCsvHeader()
{
    return QByteArrayLiteral("time,channel,kind,limit,value,state,operator\n");
}

AlarmEntry AlarmEntryOf(const AlarmTransition& t)
{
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
    // A folder that cannot be made shows as the append's own failure.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (const std::optional<FileFault> fault =
            AppendToFile(path_, AlarmCsvLine(transition), AlarmCsvHeader()))
        return fault->Reason();
    return std::nullopt;
}
