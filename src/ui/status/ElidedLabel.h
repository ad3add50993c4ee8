#pragma once

#include <QLabel>
#include <QString>

// A pane that shows as much of its text as the bar leaves it, with an
// ellipsis where mode puts it (in the middle for a device's path, at the end
// for a note whose head says what it is about); the whole text is its tooltip,
// before tip where one is given. It asks for the room of its whole text and
// makes do with less.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);
    void SetFullText(const QString& text, const QString& tip = {});
    QString FullText() const { return full_; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    Qt::TextElideMode mode_;
    QString full_;
};
