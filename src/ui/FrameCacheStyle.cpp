#include "ui/FrameCacheStyle.h"

#include <QPainter>
#include <QStyleOptionFrame>

FrameCacheStyle::FrameCacheStyle() : QProxyStyle(QString()) {}

void FrameCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // Only a plain copy is the same pixels: no rotation or scaling, and a
    // painter that composes as a fresh one does.
    if (element != PE_PanelLineEdit || !frame || option->rect.isEmpty() ||
        painter->worldTransform().type() > QTransform::TxTranslate ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("%1x%2 %3 %4 %5 %6 %7 %8")
                            .arg(option->rect.width())
                            .arg(option->rect.height())
                            .arg(int(option->state))
                            .arg(option->palette.cacheKey())
                            .arg(frame->lineWidth)
                            .arg(frame->midLineWidth)
                            .arg(int(frame->features))
                            .arg(ratio);
    auto panel = panels_.constFind(key);
    if (panel == panels_.constEnd()) {
        QPixmap drawn(option->rect.size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QStyleOptionFrame atOrigin(*frame);
        atOrigin.rect.moveTopLeft(QPoint(0, 0));
        {
            QPainter onPanel(&drawn);
            QProxyStyle::drawPrimitive(element, &atOrigin, &onPanel, widget);
        }
        if (panels_.size() >= MaximumPanels)
            panels_.clear();
        panel = panels_.insert(key, drawn);
    }
    painter->drawPixmap(option->rect.topLeft(), *panel);
}
