// Opens every window of the console in the language of --lang (Chinese
// without it), says "ready" on standard output and stays until standard input
// ends, so that the screen reader's view of the windows can be walked.
#include "ConsoleWindows.h"
#include "appfolder/CommandLine.h"
#include "appfolder/Language.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterFontSubstitutes();
    const CommandLine line = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (line.error) {
        std::fprintf(stderr, "%s\n", qPrintable(*line.error));
        return 2;
    }
    InstallLanguage(line.lang ? *LanguageNamed(*line.lang) : Language::Chinese);
    ConsoleWindows windows;
    if (!windows.Start()) {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    const QStringList failed = windows.OpenAll();
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "not opened: %s\n", qPrintable(failed.join(u", ")));
        return 1;
    }
    for (const auto& [name, window] : windows.Opened())
        std::printf("window %s\n", qPrintable(window->windowTitle()));
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            app.quit();
    });
    return app.exec();
}
