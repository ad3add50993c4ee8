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
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QFontMetricsF metrics(font());
    const qreal em = QFontInfo(font()).pixelSize();
    const QString legend = text();

    // Baselines at 0.88 em within each em-high line, where an ideograph's em box puts them.
    qreal baseline = 0.88 * em;
    qreal x = 0;
    bool lineEmpty = true;
    int i = 0;
    while (i < legend.size()) {
        int blanks = 0;
        while (i < legend.size() && legend.at(i) == QLatin1Char(' ')) {
            ++blanks;
            ++i;
        }
        const int start = i;
        while (i < legend.size() && legend.at(i) != QLatin1Char(' '))
            ++i;
        if (i == start)
            break;
        const QString word = legend.mid(start, i - start);
        const qreal advance = metrics.horizontalAdvance(word);
        qreal left = x + blanks * em / 2;
        if (!lineEmpty && left + advance > width()) {
            baseline += em;
            left = 0;
        }
        painter.drawText(QPointF(left, baseline), word);
        x = left + advance;
        lineEmpty = false;
    }
}
