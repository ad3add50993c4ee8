#pragma once

#include <QGroupBox>

// A frame whose caption sits in its top border, as the layout was drawn for:
// controls placed just below the caption clear the border line. The style's
// own group box puts the border a whole caption height down, through them.
class ClassicFrame : public QGroupBox {
    Q_OBJECT

public:
    ClassicFrame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
