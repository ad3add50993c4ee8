#pragma once

#include <QPalette>
#include <QWidget>

// Lets a box fill its place with the window colour of its palette before it
// paints, instead of having the controls behind it paint that place first.
// Where those controls show nothing but that colour there, the pixels are the
// same, and a box whose text changes no longer repaints the frame, the page
// and the window behind it. Not for a box that takes a style sheet.
inline void PaintOwnBackground(QWidget* box)
{
    box->setBackgroundRole(QPalette::Window);
    box->setAutoFillBackground(true);
}
