#include "appfolder/CommandLine.h"

#include "texts/FolderTexts.h"

CommandLine ParseCommandLine(const QStringList& arguments)
{
    static const QString option = QStringLiteral("--folder");
    static const QString optionWithValue = option + u'=';
    CommandLine line;
    auto fail = [&line](const QString& message) {
        line.folder.reset();
        line.error = message;
        return line;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString value;
        if (argument == option) {
            if (i + 1 == arguments.size())
                return fail(FolderTexts::FolderValueMissing());
            value = arguments[++i];
        } else if (argument.startsWith(optionWithValue)) {
            value = argument.mid(optionWithValue.size());
        } else {
            return fail(FolderTexts::UnknownArgument(argument));
        }
        if (value.isEmpty())
            return fail(FolderTexts::FolderValueMissing());
        if (line.folder)
            return fail(FolderTexts::FolderGivenTwice());
        line.folder = value;
    }
    return line;
}
