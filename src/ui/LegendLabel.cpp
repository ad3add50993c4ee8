#include "ui/LegendLabel.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

LegendLabel::LegendLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void LegendLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // Setting the lines renders them once to find their ink; a repaint reuses them.
    if (placedText_ != text() || placedFont_ != font() || placedSize_ != size()) {
        placed_ = SetInClassicLines(text(), font(), width(), height());
        placedText_ = text();
        placedFont_ = font();
        placedSize_ = size();
    }
    for (const PlacedWord& placed : placed_)
        painter.drawText(placed.baseline, placed.word);
}

namespace {

struct InkRows {
    int first = -1; // none
    int last = -1;
};

// The pixel rows that the words drawn on one baseline cover with more than a
// faint edge.
InkRows RowsInked(const QList<PlacedWord>& words, const QFont& font, int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1) + 16, QImage::Format_Alpha8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setFont(font);
        for (const PlacedWord& placed : words)
            painter.drawText(placed.baseline, placed.word);
    }
    InkRows rows;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        if (std::any_of(line, line + image.width(), [](uchar alpha) { return alpha > 127; })) {
            if (rows.first < 0)
                rows.first = y;
            rows.last = y;
        }
    }
    return rows;
}

// A descender reaches below its em box into the line beneath ("3-ppm" over
// "4-V"): that line and those after it move down a pixel at a time until a
// row without ink lies between the two, as long as the last line stays inside
// the label. Lines stay at least an em apart.
void KeepDescendersClear(QList<PlacedWord>& placed, const QFont& font, int width, int height, qreal em)
{
    QList<QList<PlacedWord>> lines;
    for (const PlacedWord& word : placed) {
        if (lines.isEmpty() || word.baseline.y() != lines.last().first().baseline.y())
            lines.append(QList<PlacedWord>());
        lines.last().append(word);
    }
    if (lines.isEmpty())
        return;
    int shift = 0; // of the line in hand and every line below it
    InkRows above = RowsInked(lines.first(), font, width, height);
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const qreal boxBottom = lines[k - 1].first().baseline.y() + shift + 0.12 * em;
        InkRows rows = RowsInked(lines[k], font, width, height);
        rows.first += shift;
        rows.last += shift;
        if (rows.first >= 0 && above.last >= int(std::ceil(boxBottom))) {
            const int more = std::max(0, above.last + 2 - rows.first);
            shift += more;
            rows.first += more;
            rows.last += more;
        }
        for (PlacedWord& word : lines[k])
            word.baseline.ry() += shift;
        above = rows;
    }
    if (above.last > height - 2) // the label's last row stays clear
        return;
    placed.clear();
    for (const QList<PlacedWord>& line : lines)
        placed.append(line);
}

} // namespace

QList<PlacedWord> SetInClassicLines(const QString& text, const QFont& font, int width, int height)
{
    const QFontMetricsF metrics(font);
    const qreal em = QFontInfo(font).pixelSize();
    QList<PlacedWord> placed;
    // Baselines at 0.88 em within each em-high line, where an ideograph's em box puts them.
    qreal baseline = 0.88 * em;
    qreal end = 0; // of the last word on the line
    int i = 0;
    while (i < text.size()) {
        int blanks = 0;
        for (; i < text.size() && text.at(i) == QLatin1Char(' '); ++i)
            ++blanks;
        const int start = i;
        while (i < text.size() && text.at(i) != QLatin1Char(' '))
            ++i;
        if (i == start)
            break;
        const QString word = text.mid(start, i - start);
        const qreal advance = metrics.horizontalAdvance(word);
        qreal left = end + blanks * em / 2;
        if (!placed.isEmpty() && left + advance > width) {
            baseline += em;
            left = 0;
        }
        placed.append({word, QPointF(left, baseline)});
        end = left + advance;
    }
    KeepDescendersClear(placed, font, width, height, em);
    return placed;
}
