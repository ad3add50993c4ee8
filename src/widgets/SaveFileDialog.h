#pragma once

#include <QString>

class QWidget;

// Ask where to save or what to open, as QFileDialog's static functions do,
// but tell files apart by their names only: the toolkit's dialog otherwise
// reads each file it lists to guess its type, and a folder such as /proc or
// one holding a pipe then hangs the console. Empty when the operator cancels.
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& path, const QString& filter);
QString AskOpenFileName(QWidget* parent, const QString& title, const QString& path, const QString& filter);
