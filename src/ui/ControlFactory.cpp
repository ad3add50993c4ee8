/*
 * Creates single Qt controls and timers for the window and page builders. Each New function
 * allocates its object under the given parent, which then owns and deletes it, so callers keep
 * plain pointers and must not free them. Places arrive as finished pixel rectangles, relative to
 * the parent. Nothing is connected or started here.
 */
#include "ui/ControlFactory.h"

#include "ui/ClassicFrame.h"
#include "widgets/Twips.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

QString ElementName(const char* name, int index)
{
    // The first arg fills %1 and the second the marker left over, so name must not contain such a
    // marker itself.
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    // Otherwise Qt guesses the format, and a caption that looks like markup would be shown as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setGeometry(place);
    return label;
}

QLineEdit* NewTextBox(QWidget* parent, const QString& name, const QString& preset, const QRect& place)
{
    auto* box = new QLineEdit(preset, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

QGroupBox* NewFrame(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* frame = new ClassicFrame(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(place);
    return frame;
}

QFrame* NewPictureBox(QWidget* parent, const QString& name, const QRect& place, bool bordered)
{
    auto* picture = new QFrame(parent);
    picture->setObjectName(name);
    // A new QFrame has no frame shape, so the unbordered case needs no setting.
    if (bordered) {
        picture->setFrameShape(QFrame::Panel);
        picture->setFrameShadow(QFrame::Sunken);
        picture->setLineWidth(2);
    }
    picture->setGeometry(place);
    return picture;
}

QComboBox* NewComboBox(QWidget* parent, const QString& name, const QString& preset,
                       const QStringList& entries, const QRect& place)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    // Typed text that is no entry counts as no selection; it must not become one.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    // Adding entries to an empty list selects the first one. Clearing that selection also clears
    // the edit text, so the preset must be set after this.
    list->setCurrentIndex(-1);
    list->setEditText(preset);
    // 300 twips at 15 to the pixel give 20 pixels.
    list->setGeometry(place.x(), place.y(), place.width(), Px(300));
    return list;
}

QTimer* NewTimer(QObject* parent, const QString& name, int interval)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    // A coarse timer may fire up to 5 % early or late; the periods are kept to the millisecond.
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval);
    return timer;
}
