#pragma once

class QPlainTextEdit;

// Keeps the shaped glyphs of the box's text after its layout. The plain-text
// layout throws them away, so every new text was shaped three times: to lay
// it out, to place the cursor and to paint it. The pixels are the same.
void KeepShapedText(QPlainTextEdit* box);
