/*
 * Builds a history row from a write check and turns verdicts, model judgements and times into
 * stored text and back. The readers of codes and times run the matching writer and compare, so a
 * code is spelled in one place and text the writer would not produce gives none. VerdictFromWord
 * instead searches a fixed list of words. The functions keep no state between calls.
 */
#include "history/HistoryEntry.h"

#include "shared/IsoLocalTime.h"
#include "texts/HistoryTexts.h"

#include <array>

WriteEntry WriteEntryOf(const WriteCheck& check, const QString& operatorName, const QString& port,
                        const QString& device)
{
    WriteEntry entry;
    entry.time = check.time;
    entry.operatorName = operatorName;
    entry.port = port;
    entry.device = device;
    entry.station = check.station;
    // The check counts channels from 0 and the history from 1, so channel 0 is stored as 1.
    entry.channel = check.channel + 1;
    entry.before = check.before;
    // The length of check.written sets the count, so the entry's array must be at least as long.
    for (std::size_t k = 0; k < check.written.size(); ++k)
        entry.written[k] = check.written[k];
    entry.readBack = check.readBack;
    entry.verdict = check.verdict;
    entry.reason = check.reason;
    return entry;
}

QString VerdictText(CheckVerdict verdict)
{
    switch (verdict) {
    case CheckVerdict::Verified:
        return HistoryTexts::Verified();
    case CheckVerdict::Mismatch:
        return HistoryTexts::Mismatch();
    case CheckVerdict::Unverified:
        // Falls to the return below, which also takes a value outside the enum, so such a value
        // never reads as verified.
        break;
    }
    return HistoryTexts::Unverified();
}

namespace {

// The index ties a verdict to its code and its words: the tables in VerdictCode and
// VerdictFromWord must keep this order.
constexpr std::array<CheckVerdict, 3> Verdicts = {CheckVerdict::Verified, CheckVerdict::Mismatch,
                                                  CheckVerdict::Unverified};

} // namespace

QString VerdictCode(CheckVerdict verdict)
{
    // Stored codes, in the order of Verdicts: never changed once files hold them.
    static constexpr std::array<const char*, 3> Codes = {"verified", "mismatch", "unverified"};
    for (std::size_t i = 0; i < Verdicts.size(); ++i) {
        if (Verdicts[i] == verdict)
            return QString::fromLatin1(Codes[i]);
    }
    return QString::fromLatin1(Codes.back());
}

std::optional<CheckVerdict> VerdictFromCode(const QString& code)
{
    for (CheckVerdict verdict : Verdicts) {
        if (VerdictCode(verdict) == code)
            return verdict;
    }
    return std::nullopt;
}

std::optional<CheckVerdict> VerdictFromWord(const QString& word)
{
    // The words as the consoles before the codes wrote them, whatever the
    // translation says today.
    static const std::array<std::array<QString, 2>, 3> words = {{
        {QStringLiteral("已核对"), QStringLiteral("Verified")},
        {QStringLiteral("不一致"), QStringLiteral("Mismatch")},
        {QStringLiteral("未核对"), QStringLiteral("Unverified")},
    }};
    // Both languages' words share an index, so either word at index 1 gives Mismatch.
    for (std::size_t i = 0; i < Verdicts.size(); ++i) {
        if (word == words[i][0] || word == words[i][1])
            return Verdicts[i];
    }
    return std::nullopt;
}

QString ModelText(ModelFound model)
{
    if (!model)
        return HistoryTexts::ModelUnknown();
    return *model == FoundModel::ThisModel ? HistoryTexts::ModelAnswered() : HistoryTexts::ModelOther();
}

QString ModelCode(ModelFound model)
{
    // Stored codes: never changed once files hold them.
    static constexpr std::array<const char*, 3> Codes = {"this_model", "other_device", "unknown"};
    if (!model)
        return QString::fromLatin1(Codes[2]);
    return QString::fromLatin1(Codes[*model == FoundModel::ThisModel ? 0 : 1]);
}

// The two levels of optional differ: "unknown" gives a value that holds an empty ModelFound, while
// text that is no code gives no value at all.
std::optional<ModelFound> ModelFromCode(const QString& code)
{
    for (const ModelFound model : {ModelFound(FoundModel::ThisModel), ModelFound(FoundModel::OtherDevice), ModelFound()}) {
        if (ModelCode(model) == code)
            return model;
    }
    return std::nullopt;
}

QString StoredTime(const QDateTime& time)
{
    return IsoLocalTime(time);
}

std::optional<QDateTime> TimeFromStored(const QString& text)
{
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Writing the parsed time again and comparing rejects texts that Qt accepts in another form,
    // such as one without milliseconds.
    if (!time.isValid() || StoredTime(time) != text)
        return std::nullopt;
    return time;
}
