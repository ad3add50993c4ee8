#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>
#include <QStyledItemDelegate>

// Draws a cell's text on one line from a laid-out text kept for it, without
// the style's text layout and eliding: the log repaints the rows in view at
// every batch, and laying their texts out again was most of what an open log
// cost.
// Only the rows new in a batch bring texts to lay out.
class PlainTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // A text laid out for a cell; one too wide for the room it was laid out
    // for holds only what shows of it there.
    struct Kept {
        QStaticText text;
        int cutFor = -1; // the room's width when cut, -1 when whole
    };
    const QStaticText& Laid(const QString& text, const QFont& font, int room, bool mayCut) const;

    mutable QHash<QString, Kept> laid_;
    mutable QFont font_; // the font the kept texts are laid out in
};
