#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QTimer;
class QWidget;

// Small constructors for the window's controls: each names the control, sets
// its caption or preset text and its place in pixels.

// objectName of element index of a control array: "txtValue1(0)".
QString ElementName(const char* name, int index);

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place);
QLineEdit* NewTextBox(QWidget* parent, const QString& name, const QString& preset, const QRect& place);
QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place);
QGroupBox* NewFrame(QWidget* parent, const QString& name, const QString& caption, const QRect& place);
QFrame* NewPictureBox(QWidget* parent, const QString& name, const QRect& place, bool bordered);

// An editable list showing preset with no entry selected. A drop-down list is
// one line high (300 twips), so place's height is ignored.
QComboBox* NewComboBox(QWidget* parent, const QString& name, const QString& preset,
                       const QStringList& entries, const QRect& place);

QTimer* NewTimer(QObject* parent, const QString& name, int interval);
