#include "ui/ClassicFrame.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int CaptionLeft = 8;
constexpr int CaptionPadding = 2;

} // namespace

ClassicFrame::ClassicFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void ClassicFrame::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // A frame placed wider than its window (Frame1) draws its border at the
    // window's edge, so that the border is seen all round.
    QRect shown = rect();
    if (const QWidget* parent = parentWidget())
        shown &= parent->rect().translated(-pos());
    const QRect border = shown.adjusted(0, metrics.height() / 2, -1, -1);
    // Etched line: a dark rectangle with a light one a pixel to the lower right.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.adjusted(1, 1, 0, 0));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(border.adjusted(0, 0, -1, -1));

    // A box inside the frame that changes repaints the frame beneath it too;
    // the caption is laid out only when its band is part of the repaint.
    if (event->rect().top() >= metrics.height())
        return;
    const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding,
                        metrics.height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}
