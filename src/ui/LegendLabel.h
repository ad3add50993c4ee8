#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

struct PlacedWord {
    QString word;
    QPointF baseline; // left end of the word's baseline
};

// A label that sets its text as the layout's 9 pt bitmap font did: lines
// broken at blanks only, each blank half an em wide, lines one em apart. The
// unit legend relies on all three: its runs of blanks fill a line of the narrow
// label, so each code starts a line, and six lines fit its height. An outline
// CJK font has narrow blanks and nearly half an em of leading, and Qt would
// break between ideographs, which splits the codes and cuts off the last one.
// Its long descenders would meet the line below ("3-ppm" over "4-V"): that
// line moves down by the pixel or two the label's height leaves spare.
class LegendLabel : public QLabel {
    Q_OBJECT

public:
    LegendLabel(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<PlacedWord> placed_;
    QString placedText_;
    QFont placedFont_;
    QSize placedSize_;
};

// The words of text placed as LegendLabel draws them in a label of that size.
QList<PlacedWord> SetInClassicLines(const QString& text, const QFont& font, int width, int height);
