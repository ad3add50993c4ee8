/*
 * Turns the command line into an AgentOptions or a single error text, in two passes that main
 * makes in order. AgentLanguageAsked looks for the language alone and passes over what it does not
 * know; once that language is installed, ParseAgentOptions checks each argument and stops at the
 * first it refuses. Both take valued options through Split, which may move the caller's index.
 */
#include "agent/AgentOptions.h"

#include "texts/AgentTexts.h"

#include <QSet>

namespace {

const QStringList Valued = {QStringLiteral("--folder"), QStringLiteral("--interval"), QStringLiteral("--lang")};

// --name value or --name=value; none when arguments[i] is not a valued option.
std::optional<QPair<QString, std::optional<QString>>> Split(const QStringList& arguments, qsizetype& i)
{
    const QString& a = arguments[i];
    for (const QString& name : Valued) {
        if (a == name) {
            if (i + 1 == arguments.size())
                return QPair<QString, std::optional<QString>>{name, std::nullopt};
            // Moves the caller's index onto the value, which its ++i then passes: for --interval
            // 500 --once, i goes from 0 to 1 here and the loop goes on at 2. Whatever follows is
            // taken, even another option's name.
            return QPair<QString, std::optional<QString>>{name, arguments[++i]};
        }
        if (a.startsWith(name + QLatin1Char('=')))
            return QPair<QString, std::optional<QString>>{name, a.mid(name.size() + 1)};
    }
    return std::nullopt;
}

} // namespace

std::optional<Language> AgentLanguageAsked(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const auto valued = Split(arguments, i);
        if (valued && valued->first == QStringLiteral("--lang") && valued->second)
            return LanguageNamed(*valued->second);
    }
    return std::nullopt;
}

AgentCommandLine ParseAgentOptions(const QStringList& arguments)
{
    AgentOptions o;
    QSet<QString> given;
    auto fail = [](const QString& error) { return AgentCommandLine{std::nullopt, error}; };
    const QList<QPair<QString, bool AgentOptions::*>> flags = {
        {QStringLiteral("--record"), &AgentOptions::record}, {QStringLiteral("--once"), &AgentOptions::once},
        {QStringLiteral("--json"), &AgentOptions::json},     {QStringLiteral("--check"), &AgentOptions::check},
        {QStringLiteral("--help"), &AgentOptions::help},     {QStringLiteral("-h"), &AgentOptions::help}};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const auto flag = std::find_if(flags.begin(), flags.end(), [&a](const auto& f) { return f.first == a; });
        if (flag != flags.end()) {
            o.*(flag->second) = true;
            continue;
        }
        const auto valued = Split(arguments, i);
        if (!valued)
            return fail(AgentTexts::UnknownOption(a));
        const QString& name = valued->first;
        if (!valued->second || valued->second->isEmpty())
            return fail(AgentTexts::ValueMissing(name));
        // Both spellings count as one option: --folder A --folder=B is refused. Flags may repeat,
        // as they only set true.
        if (given.contains(name))
            return fail(AgentTexts::GivenTwice(name));
        given.insert(name);
        const QString& value = *valued->second;
        if (name == QStringLiteral("--folder")) {
            o.folder = {name, value};
        } else if (name == QStringLiteral("--interval")) {
            bool ok = false;
            o.intervalMs = value.toInt(&ok);
            // toInt gives 0 on failure, which lies within the range, so ok has to be asked too. 0
            // and 3600000, an hour, are both accepted.
            if (!ok || o.intervalMs < 0 || o.intervalMs > 3600000)
                return fail(AgentTexts::BadInterval(value));
        } else {
            const std::optional<Language> language = LanguageNamed(value);
            if (!language)
                return fail(AgentTexts::BadLang(value));
            o.language = *language;
        }
    }
    // Checked after the loop, so that --json may stand before --once.
    if (o.json && !o.once)
        return fail(AgentTexts::JsonWithoutOnce());
    return {o, {}};
}
