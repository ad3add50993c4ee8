#pragma once

struct MainWindowControls;

// Gives every control of the main window a name that says what it is for,
// in the console's language, and a tab order that reads the parameter grid
// row by row, a channel at a time. Nothing the window draws changes.
void MakeAccessible(MainWindowControls& c);
