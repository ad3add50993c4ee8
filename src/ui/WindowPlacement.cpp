/*
 * Centres a window by aligning a rectangle of its frame size within the screen's available area,
 * then moving the window to that rectangle's top left corner; without a screen it stays put.
 */
#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return;
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                              window->frameGeometry().size(), screen->availableGeometry());
    window->move(centred.topLeft());
}
