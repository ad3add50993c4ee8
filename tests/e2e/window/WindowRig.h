#pragma once

#include "RecordingMessageBoxes.h"
#include "SimProcess.h"
#include "WireBytes.h"
#include "frmMainProbe.h"
#include "shared/Module1.h"
#include "ui/frmMain.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>

// The virtual instrument, an application folder whose ports.set maps COM9 to
// it, and the main window started from that folder.
struct WindowRig {
    SimProcess sim;
    QTemporaryDir app;
    Module1 module;
    RecordingMessageBoxes boxes;
    std::unique_ptr<frmMain> window;

    // Starts the instrument with simArgs and writes comm.set and ModSet.set.
    bool StartInstrument(const QStringList& simArgs = {}, const QByteArray& comm = "9,9600\r\n",
                         const QByteArray& modset = "1,2,16,0\r\n", int comNumber = 9);
    // Creates the window and runs its start-up; false when start-up stopped.
    bool Load();
    bool Start(const QStringList& simArgs = {}, const QByteArray& comm = "9,9600\r\n",
               const QByteArray& modset = "1,2,16,0\r\n", int comNumber = 9);

    MainWindowControls& c() { return probe().Controls(); }
    frmMainProbe probe() { return frmMainProbe(*window); }
    // Every request that reached the instrument, in order.
    QList<QByteArray> Requests() const;
    QList<SimEvent> RequestEvents() const;

    // Runs operation, one exchange through the window, and tells whether the
    // instrument's reply reached the line within half the console's shortest
    // wait (100 ms) of its start. A busy machine may hold the instrument back
    // past the console's wait, which then rightly finds no reply; an attempt
    // where it did tells nothing about the verdict of a reply on time.
    bool RepliedPromptly(const std::function<void()>& operation);
};

// The seven boxes of row Index of the parameter grid, in register order; their
// texts; and the row filled from texts in that order.
std::array<QLineEdit*, 7> ParameterRow(MainWindowControls& c, int Index);
QStringList ParameterRowTexts(MainWindowControls& c, int Index);
void SetParameterRow(MainWindowControls& c, int Index, const QStringList& texts);

// A reading as the locale shows it: "12.34" with the locale's decimal separator.
QString Reading(const char* text);
