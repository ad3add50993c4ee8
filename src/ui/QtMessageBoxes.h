#pragma once

#include "shared/MessageBoxes.h"

#include <QPointer>
#include <QWidget>

// Operator messages as modal message boxes with a single OK button.
class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget* parent = nullptr);

    // The window the boxes are centred on and modal to; may be changed at any time.
    void SetParent(QWidget* parent);
    QWidget* Parent() const;

    void Show(const QString& prompt, const QString& title, MessageIcon icon) override;

private:
    QPointer<QWidget> parent_;
};
