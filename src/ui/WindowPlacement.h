#pragma once

class QWidget;

// Moves a top-level window to the centre of the available area of its screen.
// Before the first show the frame is not known yet, so the client area is
// centred; the title bar then shifts it by half its height at most.
void CentreOnScreen(QWidget* window);
