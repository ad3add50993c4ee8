// Opens every window of the console in the language of --lang (Chinese
// without it), says "ready" on standard output and stays until standard input
// ends, so that the screen reader's view of the windows can be walked. Before
// "ready" it names each window ("window TITLE") and each of its shown labels
// ("label [TITLE, TEXT, NAME]", JSON: what it shows and its accessible name,
// empty for none), whose text must reach the reader too.
#include "ConsoleWindows.h"
#include "appfolder/CommandLine.h"
#include "appfolder/Language.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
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
    for (const auto& [name, window] : windows.Opened()) {
        std::printf("window %s\n", qPrintable(window->windowTitle()));
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            const QString text = label->text().trimmed();
            if (label->window() != window || !label->isVisibleTo(window) || text.isEmpty() ||
                Qt::mightBeRichText(text))
                continue;
            const QJsonArray shown{window->windowTitle(), text, label->accessibleName()};
            std::printf("label %s\n", QJsonDocument(shown).toJson(QJsonDocument::Compact).constData());
        }
    }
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
