/*
 * Brings the pieces up in order of need: the instrument first, since its device path goes into the
 * port settings, then the settings files, then the window, which is given their folder.
 */
#include "BenchConsole.h"

#include "TestFiles.h"
#include "frmMainProbe.h"

#include "ui/MainWindowControls.h"

#include <QLineEdit>

#include <cstdio>

bool BenchConsole::Start(const char* name, const QStringList& simArgs,
                         const QList<std::pair<QString, QByteArray>>& files)
{
    QString error;
    if (!sim_.Start(simArgs, &error)) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(error));
        return false;
    }
    WritePortsSet(folder_.path(), 9, sim_.DevicePath());
    if (!WriteFile(folder_.filePath("comm.set"), "9,9600\r\n") ||
        !WriteFile(folder_.filePath("ModSet.set"), "1,2,16,0\r\n")) {
        std::fprintf(stderr, "%s: cannot write the settings into %s\n", name, qPrintable(folder_.path()));
        return false;
    }
    for (const auto& [file, bytes] : files) {
        if (!WriteFile(folder_.filePath(file), bytes)) {
            std::fprintf(stderr, "%s: cannot write %s into %s\n", name, qPrintable(file), qPrintable(folder_.path()));
            return false;
        }
    }
    // Until this line window_ is null, so Window() must not be called after an earlier failure.
    window_ = std::make_unique<frmMain>(module_.Port, boxes_, folder_.path());
    if (const std::optional<QString> stopped = window_->Load()) {
        std::fprintf(stderr, "%s: start-up stopped: %s\n", name, qPrintable(*stopped));
        return false;
    }
    return true;
}

void CountPolls(MainWindowControls& c, long& polls)
{
    // textChanged fires only when the text differs, so identical requests count separately only if
    // the box is cleared between them; the clearing itself is skipped. polls is held by reference
    // and must outlive the connection.
    QObject::connect(c.txtCommand, &QLineEdit::textChanged, [&polls](const QString& text) {
        if (!text.isEmpty())
            ++polls;
    });
}
