// The console after its login, writing the four channels again and again:
// the main window on the application folder given as the argument, its
// history in that folder's history.db, and `写入全部` pressed once each batch
// has ended, up to 100 batches. Prints "rows" each time rows reach the file
// and "done" after the last batch; message boxes go to standard error.
//   history_child FOLDER

#include "RecordingMessageBoxes.h"
#include "WindowRig.h"
#include "frmMainProbe.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "shared/Module1.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    Module1 module;
    RecordingMessageBoxes boxes;
    boxes.onShow = [&boxes] { std::fprintf(stderr, "box: %s\n", qPrintable(boxes.shown.last().prompt)); };
    HistoryWriter history(QDir(folder).filePath(HistoryFileName), KeyFromFile(QDir(folder).filePath(HistoryKeyFileName), true));
    QObject::connect(&history, &HistoryWriter::Written, [] {
        std::printf("rows\n");
        std::fflush(stdout);
    });
    frmMain window(module.Port, boxes, folder);
    if (const std::optional<QString> stopped = window.Load()) {
        std::fprintf(stderr, "start-up stopped: %s\n", qPrintable(*stopped));
        return 3;
    }
    window.AttachHistory(history, QStringLiteral("e2e"));
    window.show();
    const frmMainProbe probe(window);
    MainWindowControls& c = probe.Controls();
    for (int row = 0; row < ChannelCount; ++row)
        SetParameterRow(c, row, {"100", "200", "300", "-400", "-500", "600", "7"});
    int batches = 0;
    QTimer next;
    QObject::connect(&next, &QTimer::timeout, [&] {
        if (c.Timer1->isActive())
            return;
        if (batches == 100) {
            std::printf("done\n");
            std::fflush(stdout);
            next.stop();
            return;
        }
        ++batches;
        c.cmdWriteAll->click();
    });
    next.start(10);
    return app.exec();
}
