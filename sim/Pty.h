#pragma once

#include <string>

// A pseudo-terminal in raw mode. The instrument talks on the master side; the
// slave side is the serial device that masters open.
struct Pty {
    int master = -1;
    // Held open by the instrument itself, so that the master never sees a
    // hang-up while no master has the device open.
    int slave = -1;
    std::string slavePath;

    ~Pty();
};

bool OpenPty(Pty& pty, std::string& error);

// PATH -> target, replacing a symbolic link left at PATH by an earlier run.
// Anything else at PATH is left alone and reported.
bool CreateLink(const std::string& path, const std::string& target, std::string& error);

// Removes PATH if it is still the link to target.
void RemoveLink(const std::string& path, const std::string& target);
