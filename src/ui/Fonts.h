#pragma once

// Maps the font families the layout names ("宋体", "黑体"), which fontconfig
// does not know, onto installed CJK fonts. Call once at start, before the first
// window is shown.
void RegisterFontSubstitutes();
