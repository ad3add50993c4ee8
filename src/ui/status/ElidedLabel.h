#pragma once

#include <QLabel>
#include <QString>

// A pane that takes the room left on the bar and shows as much of its text
// as fits, with an ellipsis in the middle; the whole text is its tooltip.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void SetFullText(const QString& text);
    QString FullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString full_;
};
