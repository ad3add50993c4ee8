#pragma once

#include "parameters/WriteCheck.h"

#include <QString>

// The read-back of a write in words: the status bar's pane and its tooltip.
QString CheckText(const WriteCheck& check);
QString CheckTip(const WriteCheck& check);
