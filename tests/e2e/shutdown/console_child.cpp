// The console after its login, as main() runs it: the console's own signal
// handling, the main window on the application folder given as the argument,
// and cyclic polling at 250 ms. Every message box it would show is written to
// standard error instead, one line each.
//   console_child FOLDER          runs until a signal ends it
//   console_child FOLDER close    closes its window 50 ms into its first poll
//                                 and prints "closed <us> <cpu ms>" then, and
//                                 "ended <us> <cpu ms>" when main() returns;
//                                 "told <verdict>" for every exchange record

#include "CpuTime.h"
#include "RecordingMessageBoxes.h"
#include "diagnostics/Verdict.h"
#include "frmMainProbe.h"
#include "lifecycle/QuitOnSignals.h"
#include "shared/Module1.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

void PrintMoment(const char* what)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%s %lld %.3f\n", what, static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000,
                ProcessCpuMilliseconds());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QuitOnSignals quitOnSignals;
    const bool close = argc == 3 && QByteArray(argv[2]) == "close";
    if ((argc != 2 && !close) || !quitOnSignals.Installed())
        return 2;
    Module1 module;
    RecordingMessageBoxes boxes;
    boxes.onShow = [&boxes] {
        std::fprintf(stderr, "box: %s\n", qPrintable(boxes.shown.last().prompt));
    };
    frmMain window(module.Port, boxes, QString::fromLocal8Bit(argv[1]));
    if (const std::optional<QString> stopped = window.Load()) {
        std::fprintf(stderr, "start-up stopped: %s\n", qPrintable(*stopped));
        return 3;
    }
    window.show();
    const frmMainProbe probe(window);
    probe.Controls().txtTimerSet[0]->setText(QStringLiteral("250"));
    probe.Controls().cmdOneM->click();
    if (close)
        QObject::connect(&probe.Records(), &ExchangeRecords::Ended, &window, [](const ExchangeRecord& record) {
            std::printf("told %s\n", qPrintable(DescribeVerdict(record.verdict)));
            std::fflush(stdout);
        });
    if (close)
        // The first tick comes at 250 ms; its poll waits 200 ms for the reply.
        QTimer::singleShot(300, &window, [&window] {
            PrintMoment("closed");
            window.close();
        });
    if (quitOnSignals.Requested())
        return 0;
    const int code = app.exec();
    if (close)
        PrintMoment("ended");
    return code;
}
