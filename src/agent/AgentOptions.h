#pragma once

#include <QStringList>

#include <optional>

// What the agent's command line asks for.
struct AgentOptions {
    QStringList folder; // as the console takes it: --folder DIR, or nothing
    int intervalMs = 1000;
    bool record = false;
    bool once = false;
    bool json = false;
};

// The arguments after the program's name; none, said on standard error, when they are wrong.
std::optional<AgentOptions> ParseAgentOptions(const QStringList& args);
