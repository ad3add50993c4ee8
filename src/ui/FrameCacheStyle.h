#pragma once

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

// The toolkit's own style, except that the panel of a one-line text box is
// drawn once for each size, state and palette and then copied. Its rounded,
// antialiased outline costs more to draw than the text inside, and every
// changed reading repaints it. The copy is the same pixels.
class FrameCacheStyle : public QProxyStyle {
public:
    FrameCacheStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    static constexpr qsizetype MaximumPanels = 64; // a few sizes, each focused or not

    mutable QHash<QString, QPixmap> panels_;
};
