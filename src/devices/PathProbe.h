#pragma once

#include <QString>

#include <functional>

// What the system says about a device path, asked without keeping it open.
struct PathFacts {
    bool exists = false;          // the path, links followed, names something
    bool characterDevice = false; // ... and that is a character device
    int accessError = 0;          // errno of access(read and write) for the real user, 0: allowed
    int openError = 0;            // errno of a non-blocking open, 0: it opened
    bool terminal = false;        // it opened and takes terminal settings
};

// Looks at the path with stat and access only. Opening a serial device raises
// its modem lines, which resets some instruments, so listings never open one;
// openError and terminal stay unset.
PathFacts LookAtPath(const QString& path);

// LookAtPath, then a non-blocking open and tcgetattr: for a port whose
// opening was just refused, to tell why.
PathFacts ProbePath(const QString& path);

// The probe the console uses; a test replaces it where the real answer
// depends on who runs the test (root may open anything).
using PathProber = std::function<PathFacts(const QString& path)>;

// The login name of the user the console runs as ($USER when it has none).
QString CurrentUserName();
