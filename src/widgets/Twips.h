#pragma once

#include <QRect>

// Places are kept in twips, as the layout was drawn: 1440 to the inch, so 15
// twips make one device-independent pixel at 96 dpi.
constexpr int TwipsPerPixel = 15;

constexpr int Px(int twips)
{
    return (2 * twips + TwipsPerPixel) / (2 * TwipsPerPixel);
}

inline QRect Place(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// Page controls are placed relative to the tab control's top-left corner, but
// a page's own origin lies below the tab strip. The strip is taken as 300
// twips, the classic strip height: the topmost page control sits at 360, so
// nothing lands under the tabs, and the lowest one still fits in the page
// although Qt's tab bar is a few pixels taller.
constexpr int TabStripTwips = 300;

inline QRect PagePlace(int left, int top, int width, int height)
{
    return Place(left, top - TabStripTwips, width, height);
}
