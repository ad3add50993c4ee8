/*
 * Reads, checks and writes the alarm rules kept in alarms.set. LoadAlarmRules passes the file's
 * bytes to ParseAlarmRules, which takes each line through ReadRule for its fields and bounds and
 * then through ClashProblem against the rules already taken. Bad lines become problems beside the
 * good rules instead of failing the whole file. SaveAlarmRules goes the other way through
 * EncodeAlarmRules, whose lines must stay readable by ReadRule.
 */
#include "alarms/AlarmRules.h"

#include "settings/RecordFormat.h"
#include "files/WholeFile.h"
#include "texts/AlarmTexts.h"

#include <QDir>
#include <QFileInfo>

namespace {

std::optional<int> WholeOf(const QString& text, int low, int high)
{
    // Six digits reach at most 999999, so the sum below cannot overflow an int. Signs and blanks
    // are refused as non-digits, while leading zeros pass: "007" is 7.
    if (text.isEmpty() || text.size() > 6)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// The kind's field must be quoted, as every text of the record format is.
std::optional<AlarmKind> QuotedKind(const QString& field)
{
    // The length is checked because a lone quote both starts and ends with one.
    if (field.size() < 2 || !field.startsWith(u'"') || !field.endsWith(u'"'))
        return std::nullopt;
    return KindFromName(field.mid(1, field.size() - 2));
}

// Either a rule, or the reason there is none.
struct LineRule {
    std::optional<AlarmRule> rule;
    QString problem;
};

LineRule ReadRule(const QString& line)
{
    const QStringList fields = line.split(u',');
    if (fields.size() < 2)
        return {std::nullopt, AlarmTexts::FieldCount()};
    // The kind is read before the channel because it decides how many fields the line must have
    // and whether channel 0 is allowed.
    const std::optional<AlarmKind> kind = QuotedKind(fields[1].trimmed());
    if (!kind)
        return {std::nullopt, AlarmTexts::BadKind()};
    const bool stale = *kind == AlarmKind::Stale;
    if (fields.size() != (stale ? 3 : 5))
        return {std::nullopt, AlarmTexts::FieldCount()};
    AlarmRule rule;
    rule.kind = *kind;
    const std::optional<int> channel = WholeOf(fields[0].trimmed(), stale ? 0 : 1, 4);
    if (!channel)
        return {std::nullopt, stale ? AlarmTexts::BadStaleChannel() : AlarmTexts::BadChannel()};
    rule.channel = *channel;
    if (stale) {
        const std::optional<int> seconds = WholeOf(fields[2].trimmed(), 1, AlarmBounds::StaleSeconds);
        if (!seconds)
            return {std::nullopt, AlarmTexts::BadStaleSeconds(AlarmBounds::StaleSeconds)};
        rule.limit = *seconds;
        return {rule, {}};
    }
    const std::optional<int> limit = HundredthsOf(fields[2].trimmed(), AlarmBounds::Limit);
    if (!limit)
        return {std::nullopt, AlarmTexts::BadLimit(HundredthsText(-AlarmBounds::Limit),
                                                   HundredthsText(AlarmBounds::Limit))};
    const std::optional<int> deadband = HundredthsOf(fields[3].trimmed(), AlarmBounds::Deadband);
    // HundredthsOf accepts a minus sign, so a negative deadband has to be refused here.
    if (!deadband || *deadband < 0)
        return {std::nullopt, AlarmTexts::BadDeadband(HundredthsText(AlarmBounds::Deadband))};
    const std::optional<int> delay = WholeOf(fields[4].trimmed(), 0, AlarmBounds::Delay);
    if (!delay)
        return {std::nullopt, AlarmTexts::BadDelay(AlarmBounds::Delay)};
    rule.limit = *limit;
    rule.deadband = *deadband;
    rule.delaySeconds = *delay;
    return {rule, {}};
}

} // namespace

QString KindName(AlarmKind kind)
{
    // In the order of AlarmKind.
    static constexpr const char* Names[] = {"high", "low", "stale"};
    return QString::fromLatin1(Names[static_cast<int>(kind)]);
}

std::optional<AlarmKind> KindFromName(const QString& name)
{
    // Goes through KindName, so both directions share one table of names. The match is exact:
    // "High" is no kind.
    for (const AlarmKind kind : {AlarmKind::High, AlarmKind::Low, AlarmKind::Stale}) {
        if (name == KindName(kind))
            return kind;
    }
    return std::nullopt;
}

QList<AlarmRule> DefaultAlarmRules()
{
    return {AlarmRule{0, AlarmKind::Stale, 5, 0, 0}};
}

std::optional<QString> RuleProblem(const AlarmRule& rule)
{
    // The same bounds as ReadRule applies to text, here for a rule already in numbers; a change to
    // one belongs in the other. A stale rule's deadband and delay are not looked at, as its line
    // has no fields for them.
    if (rule.kind == AlarmKind::Stale) {
        if (rule.channel < 0 || rule.channel > 4)
            return AlarmTexts::BadStaleChannel();
        if (rule.limit < 1 || rule.limit > AlarmBounds::StaleSeconds)
            return AlarmTexts::BadStaleSeconds(AlarmBounds::StaleSeconds);
        return std::nullopt;
    }
    if (rule.channel < 1 || rule.channel > 4)
        return AlarmTexts::BadChannel();
    if (rule.limit < -AlarmBounds::Limit || rule.limit > AlarmBounds::Limit)
        return AlarmTexts::BadLimit(HundredthsText(-AlarmBounds::Limit), HundredthsText(AlarmBounds::Limit));
    if (rule.deadband < 0 || rule.deadband > AlarmBounds::Deadband)
        return AlarmTexts::BadDeadband(HundredthsText(AlarmBounds::Deadband));
    if (rule.delaySeconds < 0 || rule.delaySeconds > AlarmBounds::Delay)
        return AlarmTexts::BadDelay(AlarmBounds::Delay);
    return std::nullopt;
}

std::optional<QString> ClashProblem(const QList<AlarmRule>& earlier, const AlarmRule& rule,
                                    const std::function<QString(qsizetype)>& where)
{
    for (qsizetype i = 0; i < earlier.size(); ++i) {
        const AlarmRule& other = earlier[i];
        if (other.channel != rule.channel)
            continue;
        // Deadband and delay do not count: a high limit of 40.00 with a delay of 0 and another
        // with 10 are still the same level.
        if (other.kind == rule.kind && other.limit == rule.limit)
            return AlarmTexts::SameAs(where(i));
        // Sorts the pair into low and high whichever came first; two of one kind, or a stale rule,
        // leave at least one pointer null and skip the comparison.
        const AlarmRule* low = rule.kind == AlarmKind::Low    ? &rule
                               : other.kind == AlarmKind::Low ? &other
                                                              : nullptr;
        const AlarmRule* high = rule.kind == AlarmKind::High    ? &rule
                                : other.kind == AlarmKind::High ? &other
                                                                : nullptr;
        // Equal limits may stand, since no reading is both above and below one level. A low of
        // 30.00 with a high of 20.00 may not: 25.00 would meet both.
        if (low && high && low->limit > high->limit)
            return AlarmTexts::LowAboveHigh(HundredthsText(low->limit), HundredthsText(high->limit),
                                            where(i));
    }
    return std::nullopt;
}

QString HundredthsText(int hundredths)
{
    const int magnitude = hundredths < 0 ? -hundredths : hundredths;
    // The sign is written apart from the digits because -5 / 100 is 0 and would lose it: -5 gives
    // "-0.05", with the hundredths padded to two digits.
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<int> HundredthsOf(const QString& text, int bound)
{
    QString rest = text;
    // The sign is taken off first and put back at the end, so "-0.05" keeps it although its whole
    // part is 0. A second minus is left for WholeOf to refuse.
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest.remove(0, 1);
    const qsizetype dot = rest.indexOf(u'.');
    const QString whole = dot < 0 ? rest : rest.left(dot);
    const QString fraction = dot < 0 ? QString() : rest.mid(dot + 1);
    // A point needs one or two digits after it, so "40." is refused; ".5" fails below on its empty
    // whole part.
    if (dot >= 0 && (fraction.isEmpty() || fraction.size() > 2))
        return std::nullopt;
    // A coarse bound that keeps the product small; the exact check follows once the fraction is
    // added. With a bound of 65535, 655.36 passes here and is refused there as 65536.
    const std::optional<int> units = WholeOf(whole, 0, bound / 100 + 1);
    const std::optional<int> parts = fraction.isEmpty() ? std::optional<int>(0) : WholeOf(fraction, 0, 99);
    if (!units || !parts)
        return std::nullopt;
    // A single decimal counts tenths: "40.5" gives 4000 + 50 = 4050, while "40.05" gives 4005.
    const int magnitude = *units * 100 + (fraction.size() == 1 ? *parts * 10 : *parts);
    if (magnitude > bound)
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

AlarmRulesResult ParseAlarmRules(const QByteArray& bytes)
{
    AlarmRulesResult result;
    // Grows in step with result.rules, so that a clash with rule i can name the line it came from
    // even after blank or bad lines.
    QList<int> lineOf; // of each rule taken
    bool full = false;
    for (const RecordLine& line : SplitRecordLines(bytes)) {
        if (line.bytes.trimmed().isEmpty())
            continue;
        // Tested only on a line that is not blank, so a file with exactly the allowed number of
        // rules and blank lines after them has no problem. The first line beyond is reported once
        // and the rest is not read.
        if (full) {
            result.problems << AlarmTexts::BadLine(line.number, AlarmTexts::TooManyRules(AlarmBounds::Rules));
            break;
        }
        if (line.bytes.size() > AlarmBounds::Line) {
            result.problems << AlarmTexts::BadLine(line.number, AlarmTexts::FieldCount());
            continue;
        }
        if (line.bytes.contains('\0')) {
            result.problems << AlarmTexts::BadLine(line.number, AlarmTexts::NotText());
            continue;
        }
        const LineRule read = ReadRule(QString::fromLocal8Bit(line.bytes));
        if (!read.rule) {
            result.problems << AlarmTexts::BadLine(line.number, read.problem);
            continue;
        }
        // Only rules already taken are compared, so of two clashing lines the earlier one stands.
        const std::optional<QString> clash = ClashProblem(
            result.rules, *read.rule, [&lineOf](qsizetype i) { return AlarmTexts::LineRef(lineOf[i]); });
        if (clash) {
            result.problems << AlarmTexts::BadLine(line.number, *clash);
            continue;
        }
        result.rules << *read.rule;
        lineOf << line.number;
        full = result.rules.size() == AlarmBounds::Rules;
    }
    return result;
}

AlarmRulesResult LoadAlarmRules(const QString& folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(AlarmsSetFile));
    // Only a missing file brings the default rule silently. An empty one is parsed and gives no
    // rules, hence no alarms.
    if (!QFileInfo::exists(path))
        return {DefaultAlarmRules(), {}};
    const FileBytes file = ReadFileBytes(path);
    // A file that cannot be read still leaves the default rule in force, with the problem told
    // beside it.
    if (file.problem)
        return {DefaultAlarmRules(), {AlarmTexts::Unreadable(*file.problem)}};
    return ParseAlarmRules(file.bytes);
}

QByteArray EncodeAlarmRules(const QList<AlarmRule>& rules)
{
    QByteArray bytes;
    for (const AlarmRule& rule : rules) {
        // A stale rule gives 0,"stale",5 and a high one 2,"high",40.00,0.50,10, the three and five
        // fields ReadRule asks for.
        QString line = QStringLiteral("%1,\"%2\",").arg(rule.channel).arg(KindName(rule.kind));
        if (rule.kind == AlarmKind::Stale)
            line += QString::number(rule.limit);
        else
            line += QStringLiteral("%1,%2,%3")
                        .arg(HundredthsText(rule.limit), HundredthsText(rule.deadband))
                        .arg(rule.delaySeconds);
        bytes += line.toLatin1() + "\r\n";
    }
    return bytes;
}

std::optional<QString> SaveAlarmRules(const QString& folder, const QList<AlarmRule>& rules)
{
    const std::optional<FileFault> fault =
        WriteWholeFile(QDir(folder).filePath(QString::fromLatin1(AlarmsSetFile)), EncodeAlarmRules(rules));
    if (fault)
        return fault->Reason();
    return std::nullopt;
}
