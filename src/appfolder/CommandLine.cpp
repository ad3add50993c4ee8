/*
 * Turns the argument list into a CommandLine by matching each argument against one table of
 * options. A table row ties an option's name to the field it fills and to the messages for a
 * missing or repeated value, so a single loop serves all of them. The first mistake ends the parse
 * and leaves nothing but the error.
 */
#include "appfolder/CommandLine.h"

#include "appfolder/Language.h"

#include "texts/FolderTexts.h"
#include "texts/HistoryTexts.h"

#include <array>

namespace {

struct Option {
    QString name;
    // A pointer to member lets the loop store into whichever field the matched row names.
    std::optional<QString> CommandLine::*value;
    QString (*missing)();
    QString (*twice)();
};

QString VerifyValueMissing()
{
    return FolderTexts::WithUsage(HistoryTexts::VerifyValueMissing());
}

QString VerifyGivenTwice()
{
    return FolderTexts::WithUsage(HistoryTexts::VerifyGivenTwice());
}

QString KeyValueMissing()
{
    return FolderTexts::WithUsage(HistoryTexts::VerifyKeyOption());
}

QString HeadValueMissing()
{
    return FolderTexts::WithUsage(HistoryTexts::VerifyHeadOption());
}

QString KeyGivenTwice()
{
    return FolderTexts::WithUsage(HistoryTexts::OptionGivenTwice().arg(QStringLiteral("--key")));
}

QString HeadGivenTwice()
{
    return FolderTexts::WithUsage(HistoryTexts::OptionGivenTwice().arg(QStringLiteral("--head")));
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    static const std::array<Option, 5> options = {{
        {QStringLiteral("--folder"), &CommandLine::folder, FolderTexts::FolderValueMissing,
         FolderTexts::FolderGivenTwice},
        {QStringLiteral("--verify-history"), &CommandLine::verifyHistory, VerifyValueMissing,
         VerifyGivenTwice},
        {QStringLiteral("--lang"), &CommandLine::lang, FolderTexts::LangValueMissing,
         FolderTexts::LangGivenTwice},
        {QStringLiteral("--key"), &CommandLine::historyKey, KeyValueMissing, KeyGivenTwice},
        {QStringLiteral("--head"), &CommandLine::historyHead, HeadValueMissing, HeadGivenTwice},
    }};
    CommandLine line;
    // Values read before the mistake are dropped too, so a caller that looks at lang without
    // checking error finds none.
    auto fail = [&line](const QString& message) {
        line.folder.reset();
        line.verifyHistory.reset();
        line.lang.reset();
        line.historyKey.reset();
        line.historyHead.reset();
        line.error = message;
        return line;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const Option* option = nullptr;
        QString value;
        for (const Option& candidate : options) {
            if (argument == candidate.name) {
                // The following argument is taken as the value whatever it looks like: "--folder
                // --lang" asks for a folder named "--lang". Stepping i past it keeps it from being
                // read as an option.
                if (i + 1 == arguments.size())
                    return fail(candidate.missing());
                option = &candidate;
                value = arguments[++i];
            } else if (argument.startsWith(candidate.name + u'=')) {
                // The equals sign is part of the match, so "--keys" is not taken for --key. For
                // "--lang=en" the name has 6 characters and the value starts at index 7.
                option = &candidate;
                value = argument.mid(candidate.name.size() + 1);
            }
            if (option)
                break;
        }
        if (!option)
            return fail(FolderTexts::UnknownArgument(argument));
        // Catches "--folder=" and an empty separate argument, so a field that is set is never
        // empty.
        if (value.isEmpty())
            return fail(option->missing());
        if (line.*option->value)
            return fail(option->twice());
        line.*option->value = value;
    }
    // After this check a lang that is set can be passed to LanguageNamed and the result
    // dereferenced, as main does.
    if (line.lang && !LanguageNamed(*line.lang))
        return fail(FolderTexts::LangUnknown(*line.lang));
    return line;
}
