/*
 * Paints line edit panels from a hash of pixmaps and leaves other primitives to the proxied style.
 * drawPrimitive first rules out calls whose result could not be copied unchanged, then builds a
 * PanelKey and looks it up in panels_; on a miss it renders the panel once and stores it. An input
 * that alters the pixels but is absent from the key would show one box's panel in another.
 */
#include "ui/FrameCacheStyle.h"

#include <algorithm>
#include <cstddef>

#include <QHashFunctions>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionFrame>

// Covers the fields that operator== compares, so equal keys hash alike.
size_t qHash(const FrameCacheStyle::PanelKey& key, size_t seed)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.state,
                      qHashRange(key.colours.begin(), key.colours.end()), key.lineWidth, key.midLineWidth,
                      key.features, key.ratio);
}

namespace {

// The position in this list is the index into PanelKey::colours, so both arrays must keep the same
// length.
constexpr std::array<QPalette::ColorRole, 12> PanelRoles{
    QPalette::Base,   QPalette::Window,     QPalette::Highlight, QPalette::Button,
    QPalette::Light,  QPalette::Midlight,   QPalette::Dark,      QPalette::Mid,
    QPalette::Shadow, QPalette::WindowText, QPalette::Text,      QPalette::HighlightedText};

// A panel painted with a gradient or a texture is drawn each time.
bool SolidColours(const QPalette& palette)
{
    return std::all_of(PanelRoles.begin(), PanelRoles.end(), [&palette](QPalette::ColorRole role) {
        return palette.brush(role).style() == Qt::SolidPattern;
    });
}

} // namespace

FrameCacheStyle::FrameCacheStyle() : QProxyStyle(QString()) {}

void FrameCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // Only a plain copy is the same pixels: no rotation or scaling, and a
    // painter that composes as a fresh one does.
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty() ||
        painter->worldTransform().type() > QTransform::TxTranslate ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0 ||
        !SolidColours(option->palette)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    PanelKey key{option->rect.size(), int(option->state),   {},   frame->lineWidth,
                 frame->midLineWidth, int(frame->features), ratio};
    for (std::size_t i = 0; i < PanelRoles.size(); ++i)
        key.colours[i] = option->palette.color(PanelRoles[i]).rgba();
    auto panel = panels_.constFind(key);
    if (panel == panels_.constEnd()) {
        // The pixmap is sized in device pixels: a 100 x 20 panel at ratio 2 needs 200 x 40.
        QPixmap drawn(option->rect.size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        // The key leaves out the position, so boxes that look alike in different places share one
        // pixmap, drawn at the origin.
        QStyleOptionFrame atOrigin(*frame);
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        {
            QPainter onPanel(&drawn);
            QProxyStyle::drawPrimitive(element, &atOrigin, &onPanel, widget);
        }
        // Clearing must come before the insert, as it would invalidate the iterator used below.
        // With 64 panels held, the next new key drops them all and is then stored alone.
        if (panels_.size() >= MaximumPanels)
            panels_.clear();
        panel = panels_.insert(key, drawn);
    }
    painter->drawPixmap(option->rect.topLeft(), *panel);
}
