#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the console's command line asks for. Qt has already taken its own
// options (-platform, -style, ...) out of the list.
struct CommandLine {
    std::optional<QString> folder; // --folder DIR or --folder=DIR, as typed
    std::optional<QString> verifyHistory; // --verify-history FILE: check its hash chain, no window
    std::optional<QString> lang;          // --lang en or --lang zh, nothing else
    std::optional<QString> historyKey;    // --key FILE: the chain's key file, for --verify-history
    std::optional<QString> historyHead;   // --head FILE: a head from elsewhere, for --verify-history
    std::optional<QString> error;  // why the line cannot be used, for the operator
};

// arguments: the command line without the program name.
CommandLine ParseCommandLine(const QStringList& arguments);
