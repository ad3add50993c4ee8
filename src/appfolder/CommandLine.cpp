#include "appfolder/CommandLine.h"

#include "texts/FolderTexts.h"
#include "texts/HistoryTexts.h"

#include <array>

namespace {

struct Option {
    QString name;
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

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    static const std::array<Option, 2> options = {{
        {QStringLiteral("--folder"), &CommandLine::folder, FolderTexts::FolderValueMissing,
         FolderTexts::FolderGivenTwice},
        {QStringLiteral("--verify-history"), &CommandLine::verifyHistory, VerifyValueMissing, VerifyGivenTwice},
    }};
    CommandLine line;
    auto fail = [&line](const QString& message) {
        line.folder.reset();
        line.verifyHistory.reset();
        line.error = message;
        return line;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const Option* option = nullptr;
        QString value;
        for (const Option& candidate : options) {
            if (argument == candidate.name) {
                if (i + 1 == arguments.size())
                    return fail(candidate.missing());
                option = &candidate;
                value = arguments[++i];
            } else if (argument.startsWith(candidate.name + u'=')) {
                option = &candidate;
                value = argument.mid(candidate.name.size() + 1);
            }
            if (option)
                break;
        }
        if (!option)
            return fail(FolderTexts::UnknownArgument(argument));
        if (value.isEmpty())
            return fail(option->missing());
        if (line.*option->value)
            return fail(option->twice());
        line.*option->value = value;
    }
    return line;
}
