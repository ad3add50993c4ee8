#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The agent's log: one line a message on standard error, a journald priority
// first (journalctl -p warning finds the warnings), then a stable key and
// fields that scripts may match whatever the language, then the words:
//   <3>event=port_gone port=COM4 device=/dev/ttyUSB0 text="…"
enum class LogPriority { Error = 3, Warning = 4, Info = 6 };

using LogFields = QList<QPair<QString, QString>>;

QString LogLine(LogPriority priority, const QString& event, const LogFields& fields, const QString& text = {});

// Writes a line made by LogLine and a line end to standard error at once.
void WriteLogLine(const QString& line);
void Log(LogPriority priority, const QString& event, const LogFields& fields, const QString& text = {});
