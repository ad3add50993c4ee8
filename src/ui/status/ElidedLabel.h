#pragma once

#include <QLabel>
#include <QString>

// A pane that shows as much of its text as the bar leaves it, with an
// ellipsis in the middle; the whole text is its tooltip, before tip where one
// is given. It asks for the room of its whole text and makes do with less.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void SetFullText(const QString& text, const QString& tip = {});
    QString FullText() const { return full_; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString full_;
};
