/*
 * Settles which folder the console keeps its files in and gets it ready for use. ChooseAppFolder
 * weighs facts handed to it and asks about folders only through the probe callback, so the
 * decision can run without a real disk. ResolveAppFolder gathers those facts, calls it with
 * ProbeFolder and then does the work on disk. A failure at any step travels back as a FolderChoice
 * with its error set.
 */
#include "appfolder/AppFolder.h"

#include "appfolder/CommandLine.h"
#include "appfolder/DefaultFiles.h"
#include "texts/FolderTexts.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString FolderName = QStringLiteral("vx2810-console");

FolderChoice Failure(const QString& message)
{
    // The kind is only a filler here, so callers must test error before they look at kind.
    return {QString(), FolderKind::Chosen, message};
}

// XDG base directories: an unset, empty or relative XDG_DATA_HOME means ~/.local/share.
std::optional<QString> PerUserFolder(const FolderFacts& facts)
{
    if (!facts.xdgDataHome.isEmpty() && QDir::isAbsolutePath(facts.xdgDataHome))
        return QDir(facts.xdgDataHome).filePath(FolderName);
    if (facts.home.isEmpty() || !QDir::isAbsolutePath(facts.home))
        return std::nullopt;
    // A home of /home/u gives /home/u/.local/share/vx2810-console.
    return QDir(facts.home).filePath(QStringLiteral(".local/share/") + FolderName);
}

} // namespace

FolderChoice ChooseAppFolder(const FolderFacts& facts, const FolderProber& probe)
{
    // A folder that was asked for never falls back to another one: each state returns, either with
    // the folder or with its own message.
    if (facts.chosen) {
        const QString path = QDir::cleanPath(QFileInfo(*facts.chosen).absoluteFilePath());
        switch (probe(path)) {
        case FolderState::Missing:
            return Failure(FolderTexts::ChosenFolderMissing(path));
        case FolderState::NotAFolder:
            return Failure(FolderTexts::ChosenFolderNotAFolder(path));
        case FolderState::NotWritable:
            return Failure(FolderTexts::ChosenFolderNotWritable(path));
        case FolderState::Writable:
            return {path, FolderKind::Chosen, std::nullopt};
        }
    }
    // The installed test comes first, so an installed copy's folder is not probed at all.
    if (!facts.installed && probe(facts.executableFolder) == FolderState::Writable)
        return {facts.executableFolder, FolderKind::BesideExecutable, std::nullopt};
    const std::optional<QString> perUser = PerUserFolder(facts);
    if (!perUser)
        return Failure(FolderTexts::NoHomeFolder());
    return {*perUser, FolderKind::PerUser, std::nullopt};
}

Environment SystemEnvironment()
{
    return {qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME")};
}

FolderChoice ResolveAppFolder(const QStringList& arguments, const QString& executableFolder,
                              const Environment& environment)
{
    const CommandLine line = ParseCommandLine(arguments);
    if (line.error)
        return Failure(*line.error);
    const FolderFacts facts{executableFolder, IsInstalledLayout(executableFolder), line.folder,
                            environment.xdgDataHome, environment.home};
    FolderChoice choice = ChooseAppFolder(facts, ProbeFolder);
    if (choice.error || choice.kind == FolderKind::BesideExecutable)
        return choice;
    // mkpath also succeeds when the folder is already there, perhaps read-only, hence the probe
    // after it. A chosen folder was already probed in ChooseAppFolder.
    if (choice.kind == FolderKind::PerUser) {
        if (!QDir().mkpath(choice.path))
            return Failure(FolderTexts::DataFolderNotCreated(choice.path));
        if (ProbeFolder(choice.path) != FolderState::Writable)
            return Failure(FolderTexts::DataFolderNotWritable(choice.path));
    }
    if (const std::optional<QString> problem = WriteMissingDefaults(choice.path))
        return Failure(*problem);
    return choice;
}
