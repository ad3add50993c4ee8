#pragma once

#include <QString>

// The main window's caption, and the caption of the parameter page's messages.
inline const QString ApplicationTitle = QStringLiteral("VX2810-4多功能电压采集仪-Halvorix");
