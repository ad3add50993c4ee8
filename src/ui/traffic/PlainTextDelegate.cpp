#include "ui/traffic/PlainTextDelegate.h"

#include <QBrush>
#include <QPainter>

namespace {

constexpr int Padding = 3; // px left and right of the text
// About three screens of cells, then the store starts again: each laid-out
// text keeps its glyph positions, and a larger store only held more memory.
constexpr int KeptTexts = 500;

} // namespace

// Laid out once in the cells' font: a QStaticText prepared again is laid out
// again, whether or not its font changed.
const QStaticText& PlainTextDelegate::Laid(const QString& text, const QFont& font) const
{
    if (font != font_) {
        laid_.clear();
        font_ = font;
    }
    const auto found = laid_.constFind(text);
    if (found != laid_.constEnd())
        return *found;
    if (laid_.size() >= KeptTexts)
        laid_.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(QTransform(), font);
    return *laid_.insert(text, laid);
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

    const QStaticText& laid = Laid(text, option.font);
    const QRect room = option.rect.adjusted(Padding, 0, -Padding, 0);
    const QSizeF size = laid.size();
    const bool right = index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight;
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
