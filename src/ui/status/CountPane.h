#pragma once

#include <QLabel>
#include <QString>

// A pane of the status bar whose text changes with every exchange: a caption
// and a number. Its width is fixed to what the text needs with each digit as
// wide as the widest one, so a new count repaints the pane alone instead of
// re-laying out the bar; only a number with more or fewer digits moves the
// panes after it.
class CountPane : public QLabel {
    Q_OBJECT

public:
    explicit CountPane(int height, QWidget* parent = nullptr);

    // Sets the text when it differs from the one shown.
    void Show(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitWidth(bool fontChanged);

    int height_;
    QString measured_; // the text with every digit the widest one, as last fitted
    int extra_ = -1;   // frame and margins beside the text, as the label asks for them
    QChar widest_;
};
