#pragma once

#include "devices/PortHolders.h"

#include <QList>
#include <QString>

#include <functional>

// What the system says about a device path, asked without keeping it open.
struct PathFacts {
    bool exists = false;          // the path, links followed, names something
    bool characterDevice = false; // ... and that is a character device
    int accessError = 0;          // errno of access(read and write) for the real user, 0: allowed
    int openError = 0;            // errno of a non-blocking open, 0: it opened
    bool terminal = false;        // it opened and takes terminal settings
    int lookError = 0;            // errno of stat when nothing could be found: ENOENT, ELOOP, ...
    unsigned ownerId = 0;         // of the file the links lead to
    unsigned groupId = 0;
    unsigned mode = 0;            // its permission bits, 07777
    QString ownerName;            // the owner and group as the system names them
    QString groupName;
    QList<PortHolder> holders;    // the programs holding it, looked for by ProbePath
};

// Looks at the path with stat and access only. Opening a serial device raises
// its modem lines, which resets some instruments, so listings never open one;
// openError, terminal and the names stay unset.
PathFacts LookAtPath(const QString& path);

// LookAtPath, the owner's and group's names, then a non-blocking open and
// tcgetattr, and who holds it: for a port whose opening was just refused, to
// tell why.
PathFacts ProbePath(const QString& path);

// The probe the console uses; a test replaces it where the real answer
// depends on who runs the test (root may open anything).
using PathProber = std::function<PathFacts(const QString& path)>;

// A path whose links lead round in a circle (or too deep to follow).
bool LinkLoops(const PathFacts& facts);

// The user the console runs as, with the groups that decide what it may open.
struct ConsoleUser {
    unsigned id = 0;
    QString name;
    QList<unsigned> groups;       // in force for this process
    QList<unsigned> joinedGroups; // of the account in the group database, in force from its next login
};
ConsoleUser CurrentUser();
