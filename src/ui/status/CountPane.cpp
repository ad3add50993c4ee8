#include "ui/status/CountPane.h"

#include "widgets/OwnBackground.h"

#include <QEvent>
#include <QFontMetrics>

CountPane::CountPane(int height, QWidget* parent) : QLabel(parent), height_(height)
{
    PaintOwnBackground(this);
}

void CountPane::Show(const QString& text)
{
    if (text == this->text())
        return;
    setText(text);
    FitWidth(false);
}

void CountPane::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitWidth(true);
}

// A size fixed in both directions keeps a text change from invalidating the
// bar's layout.
void CountPane::FitWidth(bool fontChanged)
{
    const QFontMetrics metrics = fontMetrics();
    if (fontChanged || extra_ < 0) {
        widest_ = QLatin1Char('0');
        for (char digit = '1'; digit <= '9'; ++digit) {
            if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest_))
                widest_ = QLatin1Char(digit);
        }
        // What the label asks for beyond its bare text; a font or style change alters it, so it is
        // taken anew with the widest digit.
        extra_ = sizeHint().width() - metrics.horizontalAdvance(text());
        measured_.clear();
    }
    QString measured = text();
    for (QChar& c : measured) {
        if (c.isDigit())
            c = widest_;
    }
    // With 0 as the widest digit, 12 and 47 both measure as 00 and keep the size; 100 measures as
    // 000 and widens the pane.
    if (measured == measured_)
        return;
    measured_ = measured;
    setFixedSize(metrics.horizontalAdvance(measured) + extra_, height_);
}
