// Shows the main window's controls, without login or port, for a look at the
// layout:  ui_preview [page 0..2] [milliseconds until it closes itself]
#include "ui/Fonts.h"
#include "ui/MainWindowControls.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RegisterFontSubstitutes();
    const QStringList args = app.arguments();
    QWidget window;
    MainWindowControls controls = BuildMainWindowControls(&window);
    if (args.size() > 1)
        controls.SSTab1->setCurrentIndex(args.at(1).toInt());
    if (args.size() > 2)
        QTimer::singleShot(args.at(2).toInt(), &app, &QApplication::quit);
    CentreOnScreen(&window);
    window.show();
    return app.exec();
}
