#pragma once

#include <array>

#include <QColor>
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

    // What a panel's pixels depend on.
    struct PanelKey {
        QSize size;
        int state = 0;
        // The colours the panel is drawn with. A widget's palette is a copy of
        // its own, so its cache key would tell equal palettes apart.
        std::array<QRgb, 12> colours{};
        int lineWidth = 0;
        int midLineWidth = 0;
        int features = 0;
        qreal ratio = 1;
        friend bool operator==(const PanelKey&, const PanelKey&) = default;
    };

private:
    static constexpr qsizetype MaximumPanels = 64; // a few sizes, each focused or not

    mutable QHash<PanelKey, QPixmap> panels_;
};

size_t qHash(const FrameCacheStyle::PanelKey& key, size_t seed = 0);
