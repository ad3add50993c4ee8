#pragma once

#include <QString>

// The main window's caption; every message box of the console carries it.
inline const QString ApplicationTitle = QStringLiteral("VX2810-4多功能电压采集仪-Halvorix");
