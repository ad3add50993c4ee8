#pragma once

#include <QCoreApplication>
#include <QString>

// The main window's caption, and the caption of the parameter page's messages.
inline QString ApplicationTitle()
{
    return QCoreApplication::translate("MainWindow", "VX2810-4多功能电压采集仪-Halvorix");
}
