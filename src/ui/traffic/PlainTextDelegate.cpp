#include "ui/traffic/PlainTextDelegate.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int Padding = 3; // px left and right of the text
// About three screens of cells, then the store starts again: each laid-out
// text keeps its glyph positions, and a larger store only held more memory.
constexpr int KeptTexts = 500;

// How much of text to lay out for a room of that width: what fits and the
// character cut at the edge. A reply's bytes are three times what their column
// shows, and laying out and drawing the rest, clipped, cost as much again.
qsizetype ShownLength(const QString& text, const QFontMetricsF& metrics, int room)
{
    qreal width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        width += metrics.horizontalAdvance(text[i]);
        if (width > room) {
            const qsizetype shown = std::min(text.size(), i + 2);
            return shown < text.size() && text[shown - 1].isHighSurrogate() ? shown + 1 : shown;
        }
    }
    return text.size();
}

} // namespace

// Laid out once in the cells' font: a QStaticText prepared again is laid out
// again, whether or not its font changed.
const QStaticText& PlainTextDelegate::Laid(const QString& text, const QFont& font, int room,
                                           bool mayCut) const
{
    if (font != font_) {
        laid_.clear();
        font_ = font;
    }
    const auto found = laid_.constFind(text);
    if (found != laid_.constEnd() && (found->cutFor < 0 || found->cutFor >= room))
        return found->text;
    if (found == laid_.constEnd() && laid_.size() >= KeptTexts)
        laid_.clear();
    const qsizetype shown = mayCut ? ShownLength(text, QFontMetricsF(font), room) : text.size();
    Kept kept{QStaticText(shown < text.size() ? text.left(shown) : text), shown < text.size() ? room : -1};
    kept.text.setTextFormat(Qt::PlainText);
    kept.text.prepare(QTransform(), font);
    return laid_.insert(text, kept)->text;
}

void PlainTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    QColor pen = option.palette.text().color();
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (selected)
        pen = option.palette.highlightedText().color();
    else if (foreground.canConvert<QBrush>())
        pen = foreground.value<QBrush>().color();

    const QRect room = option.rect.adjusted(Padding, 0, -Padding, 0);
    const bool right = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
    // A right-aligned text shows its end, so it is laid out whole.
    const QStaticText& laid = Laid(text, option.font, room.width(), !right);
    const QSizeF size = laid.size();
    const QPointF at(right ? room.right() + 1 - size.width() : room.left(),
                     room.top() + (room.height() - size.height()) / 2);
    painter->save();
    painter->setPen(pen);
    painter->setFont(option.font);
    if (size.width() > room.width())
        painter->setClipRect(room);
    painter->drawStaticText(at, laid);
    painter->restore();
}
