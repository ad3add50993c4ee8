// The console's command line. Input: a byte for what the probe answers (two
// bits each for the chosen and the executable folder, one for an installed
// copy), then the arguments separated by NUL bytes, decoded as main() gets
// them.

#include "Check.h"

#include "appfolder/AppFolder.h"
#include "appfolder/CommandLine.h"
#include "appfolder/Language.h"
#include "texts/FolderTexts.h"

#include <QDir>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

// True only when the whole list is one --folder option, as two arguments ("--folder", "/a") or
// joined ("--folder=/a"); anything left over makes it false.
bool FolderOnly(const QStringList& arguments, const QString& folder)
{
    if (arguments.size() == 2)
        return arguments[0] == QStringLiteral("--folder") && arguments[1] == folder;
    return arguments.size() == 1 && arguments[0] == QStringLiteral("--folder=") + folder;
}

// The same two spellings for --lang, but the value is not compared here; the entry point checks
// the parsed language with LanguageNamed.
bool LangOnly(const QStringList& arguments)
{
    if (arguments.size() == 2)
        return arguments[0] == QStringLiteral("--lang");
    return arguments.size() == 1 && arguments[0].startsWith(QStringLiteral("--lang="));
}

// The folder one well-formed line asks for, with at most one --lang before or
// after it, stated apart from the parser.
bool AsksFor(const QStringList& arguments, const QString& folder)
{
    if (FolderOnly(arguments, folder))
        return true;
    // n is how many arguments --lang takes up: 1 joined, 2 apart. For "--lang en --folder=/a", n =
    // 1 fails on the bare "--lang", then n = 2 splits off "--lang en" and leaves "--folder=/a".
    for (const qsizetype n : {1, 2}) {
        // At least one argument must remain for the folder, and first(n) and last(n) need a list
        // that long.
        if (arguments.size() <= n)
            continue;
        if (LangOnly(arguments.first(n)) && FolderOnly(arguments.mid(n), folder))
            return true;
        if (LangOnly(arguments.last(n)) && FolderOnly(arguments.first(arguments.size() - n), folder))
            return true;
    }
    return false;
}

// An error must be one of the four fixed messages or quote an argument that is really on the line.
bool IsLineMessage(const QStringList& arguments, const QString& message)
{
    if (message == FolderTexts::FolderValueMissing() || message == FolderTexts::FolderGivenTwice() ||
        message == FolderTexts::LangValueMissing() || message == FolderTexts::LangGivenTwice())
        return true;
    for (const QString& argument : arguments) {
        if (message == FolderTexts::UnknownArgument(argument))
            return true;
        // The value of --lang VALUE or --lang=VALUE.
        if (message == FolderTexts::LangUnknown(argument) ||
            message == FolderTexts::LangUnknown(argument.mid(QStringLiteral("--lang=").size())))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t answers = data[0];
    QStringList arguments;
    // A lone answers byte means no arguments, while "a" followed by a NUL gives two, the second
    // empty.
    if (size > 1) {
        const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        for (const QByteArray& part : rest.split('\0'))
            arguments << QString::fromLocal8Bit(part);
    }

    const CommandLine line = ParseCommandLine(arguments);
    VX_CHECK(!(line.folder && line.error));
    // Only an empty line may come back with nothing set.
    VX_CHECK(line.folder || line.lang || line.error || arguments.isEmpty());
    VX_CHECK(!(line.lang && line.error));
    if (line.lang)
        VX_CHECK(LanguageNamed(*line.lang).has_value());
    if (line.folder)
        VX_CHECK(!line.folder->isEmpty() && AsksFor(arguments, *line.folder));
    if (line.error)
        VX_CHECK(IsLineMessage(arguments, *line.error));
    if (line.error)
        return 0;

    // The mask drops the higher bits, so answers >> 2 can be passed as it is: 0x16 gives 2 for the
    // chosen folder and 1 for the executable's, with the installed bit set.
    const auto state = [](int bits) { return static_cast<FolderState>(bits & 3); };
    const FolderFacts facts{QStringLiteral("/opt/vx/bin"), (answers & 16) != 0, line.folder,
                            QStringLiteral("/xdg"), QStringLiteral("/home/op")};
    const FolderChoice choice = ChooseAppFolder(facts, [&](const QString& folder) {
        return folder == facts.executableFolder ? state(answers >> 2) : state(answers);
    });
    VX_CHECK(choice.path.isEmpty() == choice.error.has_value());
    // Without --folder some path must always be found, so an error there fails the check.
    if (choice.error)
        VX_CHECK(line.folder && state(answers) != FolderState::Writable);
    else
        VX_CHECK(QDir::isAbsolutePath(choice.path) && QDir::cleanPath(choice.path) == choice.path);
    // A folder asked for is used or refused with an error, never quietly replaced by another kind.
    if (line.folder && !choice.error)
        VX_CHECK(choice.kind == FolderKind::Chosen);
    return 0;
}
