#include "ui/ListChoice.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

ListChoice::ListChoice(QComboBox* list) : QObject(list), list_(list)
{
    // The list has the focus and hands its focus and key events on to its
    // text, each way past the other's filters: both are watched.
    list_->installEventFilter(this);
    list_->lineEdit()->installEventFilter(this);
    connect(list_->lineEdit(), &QLineEdit::textEdited, this, [this] { typed_ = true; });
    connect(list_, &QComboBox::activated, this, &ListChoice::OnActivated);
}

bool ListChoice::eventFilter(QObject* watched, QEvent* event)
{
    bool ends = false;
    if (event->type() == QEvent::FocusOut)
        // Opening the list's own popup is no end of editing.
        ends = static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        ends = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if (ends) {
        // QComboBox takes the text while this event is delivered; the flag
        // covers that delivery only.
        editingEnds_ = true;
        QTimer::singleShot(0, this, [this] { editingEnds_ = false; });
    }
    return QObject::eventFilter(watched, event);
}

void ListChoice::OnActivated(int index)
{
    if (editingEnds_ && !typed_) {
        const QString text = list_->currentText();
        list_->setCurrentIndex(-1);
        list_->setEditText(text);
        return;
    }
    typed_ = false;
    emit Chosen(index);
}
