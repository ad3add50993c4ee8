#pragma once

#include "appfolder/Language.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the agent's command line asks for.
struct AgentOptions {
    QStringList folder; // as the console takes it: --folder DIR, or nothing
    int intervalMs = 1000;
    Language language = Language::English;
    bool record = false;
    bool once = false;
    bool json = false;
    bool check = false; // read every settings file, report, poll nothing
    bool help = false;
};

struct AgentCommandLine {
    std::optional<AgentOptions> options;
    QString error; // why the line cannot be used, when options is none
};

// The language asked for with --lang, known before anything is said.
std::optional<Language> AgentLanguageAsked(const QStringList& arguments);

// arguments: the command line without the program name.
AgentCommandLine ParseAgentOptions(const QStringList& arguments);
