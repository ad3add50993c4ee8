#include "ui/LegendLabel.h"

#include <QPainter>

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
    for (const PlacedWord& placed : SetInClassicLines(text(), font(), width()))
        painter.drawText(placed.baseline, placed.word);
}

QList<PlacedWord> SetInClassicLines(const QString& text, const QFont& font, int width)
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
    return placed;
}
