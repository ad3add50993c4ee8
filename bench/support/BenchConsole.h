#pragma once

#include "PrintedMessageBoxes.h"
#include "SimProcess.h"
#include "shared/Module1.h"
#include "ui/frmMain.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

#include <memory>

struct MainWindowControls;

// The main window on port 9 at 9600 baud against the virtual instrument, its
// settings in a temporary folder, as the window benchmarks drive it.
class BenchConsole {
public:
    // Starts the instrument with simArgs, writes the settings and files more
    // (name, bytes) into the folder and loads the window (not yet shown); on a
    // failure prints "<name>: why" and returns false.
    bool Start(const char* name, const QStringList& simArgs = {},
               const QList<std::pair<QString, QByteArray>>& files = {});

    SimProcess& Sim() { return sim_; }
    const QTemporaryDir& Folder() const { return folder_; }
    PrintedMessageBoxes& Boxes() { return boxes_; }
    frmMain& Window() { return *window_; }

private:
    SimProcess sim_;
    QTemporaryDir folder_;
    Module1 module_;
    PrintedMessageBoxes boxes_;
    std::unique_ptr<frmMain> window_;
};

// Counts into polls every request the window sends, as its command box shows it.
void CountPolls(MainWindowControls& c, long& polls);
