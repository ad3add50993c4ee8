#pragma once

#include <QCoreApplication>
#include <QString>

// Why the main window's start-up stopped.
namespace StartUpTexts {

inline QString PortNotConfigurable(int port, int baud, const QString& reason)
{
    return QCoreApplication::translate("StartUpTexts", "串口无法设置为 COM%1、%2 波特：%3")
        .arg(port)
        .arg(baud)
        .arg(reason);
}

} // namespace StartUpTexts
