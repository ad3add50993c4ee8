/*
 * Keeps the whole text apart from the shown one and shortens it afresh on each resize, so widening
 * the pane brings text back.
 */
#include "ui/status/ElidedLabel.h"

#include <QFontMetrics>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), mode_(mode)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString& text, const QString& tip)
{
    full_ = text;
    setToolTip(tip.isEmpty() ? text : text + u'\n' + tip);
    Elide();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // The extra 2 is the slack Elide takes off, so a pane given this width shows its text whole.
    return {fontMetrics().horizontalAdvance(full_) + margins.left() + margins.right() + 2 + 2 * frameWidth(),
            QLabel::sizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide()
{
    setText(fontMetrics().elidedText(full_, mode_, contentsRect().width() - 2));
}
