/*
 * Shows a prompt in a message box and returns only once the operator has closed it. The parent is
 * held in a QPointer, so after that window is destroyed the box simply opens without a parent.
 */
#include "ui/QtMessageBoxes.h"

#include <QMessageBox>

QtMessageBoxes::QtMessageBoxes(QWidget* parent) : parent_(parent) {}

void QtMessageBoxes::SetParent(QWidget* parent)
{
    parent_ = parent;
}

QWidget* QtMessageBoxes::Parent() const
{
    return parent_;
}

void QtMessageBoxes::Show(const QString& prompt, const QString& title, MessageIcon icon)
{
    // An icon value other than Warning gives a box without an icon.
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title, prompt,
                    QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText); // prompts are shown as written, never as markup
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}
