#pragma once

#include "appfolder/FolderProbe.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where the console keeps comm.set, ModSet.set, login.set, startlogin.set,
// ports.set and records/:
// - the folder given with --folder, which must exist and be writable;
// - else, for an installed copy or one whose folder cannot be written, the
//   per-user folder $XDG_DATA_HOME/vx2810-console (~/.local/share/vx2810-console);
// - else beside the executable (a portable copy).

enum class FolderKind { Chosen, PerUser, BesideExecutable };

struct FolderFacts {
    QString executableFolder;
    bool installed = false;        // IsInstalledLayout(executableFolder)
    std::optional<QString> chosen; // --folder, as typed
    QString xdgDataHome;           // empty when unset
    QString home;
};

struct FolderChoice {
    QString path;
    FolderKind kind = FolderKind::BesideExecutable;
    std::optional<QString> error; // for the operator; path is then empty
};

using FolderProber = std::function<FolderState(const QString&)>;

// The decision alone; probe answers for the chosen and the executable folder.
FolderChoice ChooseAppFolder(const FolderFacts& facts, const FolderProber& probe);

struct Environment {
    QString xdgDataHome;
    QString home;
};
Environment SystemEnvironment();

// Parses the command line, chooses the folder and makes it ready: a per-user
// folder is created, and a chosen or per-user folder gets the default comm.set
// and ModSet.set where they are missing. A portable copy gets those from the
// build. arguments: without the program name.
FolderChoice ResolveAppFolder(const QStringList& arguments, const QString& executableFolder,
                              const Environment& environment);
