/*
 * Reads and writes the main window's controls on behalf of four view interfaces. The classes hold
 * a reference to one shared MainWindowControls and create no control themselves, so its pointers
 * must be filled in before a method is called. Most methods are a single read or write. The
 * acquisition page does more: MarkInvalid and ClearMark work as a pair over a map that remembers a
 * marked box's own tooltip.
 */
#include "ui/MainWindowViews.h"

#include "ui/TextBoxes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstddef>

namespace {

// A box the poll or the interval could not use; the reason is its tooltip.
const QString InvalidStyle = QStringLiteral("background-color: rgb(255, 200, 200);");

// The texts come in list order, so a position in the result is also the index that setCurrentIndex
// takes.
QStringList Entries(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

} // namespace

// A box is written only when its text changes: every write lays the text out
// anew and repaints the box, and the received-frame box rebuilds its document.
void FrameBoxesView::SetCommandText(const QString& text)
{
    if (c_.txtCommand->text() != text)
        c_.txtCommand->setText(text);
}

void FrameBoxesView::SetStateText(const QString& text)
{
    // Text and SetText are overloaded on the box type, so this code stays the same for a box of
    // one line or several.
    if (Text(c_.txtState) != text)
        SetText(c_.txtState, text);
}

void FrameBoxesView::BringToFront(Lamp lamp)
{
    ::BringToFront(c_, lamp);
}

PollTexts AcquisitionPageView::PollBoxTexts() const
{
    // The braces fill PollTexts by position: the order here must match the order of its members.
    return {c_.txtStationID->text(), c_.txtFunID->text(), c_.txtStartID->text(), c_.txtDataLength->text()};
}

QString AcquisitionPageView::DataLengthText() const
{
    return c_.txtDataLength->text();
}

QString AcquisitionPageView::TimerSetText() const
{
    // Element 0 is also the box that Box() gives for TimerSet, so the text read here and the mark
    // set there belong to the same control.
    return c_.txtTimerSet[0]->text();
}

QString AcquisitionPageView::CounterText() const
{
    return c_.lblCounter->text();
}

void AcquisitionPageView::SetCounterText(const QString& text)
{
    c_.lblCounter->setText(text);
    // Its name is its caption: the count reaches a screen reader as the description.
    c_.lblCounter->setAccessibleDescription(text);
}

void AcquisitionPageView::SetReading(int k, const QString& text)
{
    QLineEdit* box = c_.txtValue1.at(static_cast<std::size_t>(k));
    if (box->text() != text)
        box->setText(text);
    // The colour is checked apart from the text, because an unchanged reading can still stand in
    // another colour.
    if (box->palette().color(QPalette::Text) != QColor(Qt::black)) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, Qt::black);
        box->setPalette(palette);
    }
}

// TimerSet leaves the switch and takes the last return, which also gives the function a result on
// every path. An enumerator added without a case of its own would end at the timer box too.
QLineEdit* AcquisitionPageView::Box(AcquisitionBox box) const
{
    switch (box) {
    case AcquisitionBox::StationID:
        return c_.txtStationID;
    case AcquisitionBox::FunID:
        return c_.txtFunID;
    case AcquisitionBox::StartID:
        return c_.txtStartID;
    case AcquisitionBox::DataLength:
        return c_.txtDataLength;
    case AcquisitionBox::TimerSet:
        break;
    }
    return c_.txtTimerSet[0];
}

void AcquisitionPageView::MarkInvalid(AcquisitionBox box, const QString& reason)
{
    QLineEdit* control = Box(box);
    // try_emplace keeps an entry that is already there. A box with the tooltip A that is marked
    // with B and then with C still has A stored; overwriting would store B, and ClearMark would
    // give back an old reason.
    tooltips_.try_emplace(box, control->toolTip());
    control->setStyleSheet(InvalidStyle);
    control->setToolTip(reason);
}

void AcquisitionPageView::ClearMark(AcquisitionBox box)
{
    // A box without an entry is not marked, so clearing it changes nothing.
    const auto own = tooltips_.find(box);
    if (own == tooltips_.end())
        return;
    QLineEdit* control = Box(box);
    control->setStyleSheet(QString());
    control->setToolTip(own->second);
    // Erased last, because own->second is read from this entry. Its absence is what makes the next
    // MarkInvalid store the tooltip afresh.
    tooltips_.erase(own);
}

QString ParameterGridView::StationText() const
{
    return c_.txtStationID->text();
}

// offset picks the column in the order listed and Index the row, both from 0: Box(2, 1) is
// txtVoltageH[1]. The list holds pointers, so no array of boxes is copied.
QLineEdit* ParameterGridView::Box(int offset, int Index) const
{
    const std::array<const std::array<QLineEdit*, 4>*, 7> columns = {
        &c_.txtVoltageA, &c_.txtVoltageB, &c_.txtVoltageH, &c_.txtVoltageL,
        &c_.txtDisplayH, &c_.txtDisplayL, &c_.txtUnit};
    // at() throws std::out_of_range for an offset above 6 or an Index above 3. A negative number
    // becomes a huge one in the cast and throws as well.
    return columns.at(static_cast<std::size_t>(offset))->at(static_cast<std::size_t>(Index));
}

QString ParameterGridView::ParameterText(int offset, int Index) const
{
    return Box(offset, Index)->text();
}

void ParameterGridView::SetParameterText(int offset, int Index, const QString& text)
{
    Box(offset, Index)->setText(text);
}

void StartUpBoxesView::SetStationText(const QString& text)
{
    c_.txtStationID->setText(text);
}

void StartUpBoxesView::SetDataLengthText(const QString& text)
{
    c_.txtDataLength->setText(text);
}

QStringList StartUpBoxesView::BaudEntries() const
{
    return Entries(c_.Combo2);
}

// The index counts from 0 in the order of BaudEntries; -1 leaves the list with nothing selected.
void StartUpBoxesView::SelectBaudEntry(int index)
{
    c_.Combo2->setCurrentIndex(index);
}

QStringList StartUpBoxesView::PortEntries() const
{
    return Entries(c_.Combo1);
}

void StartUpBoxesView::SelectPortEntry(int index)
{
    c_.Combo1->setCurrentIndex(index);
}
