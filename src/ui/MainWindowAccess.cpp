/*
 * Sets the accessible names and descriptions that assistive software reads, then chains the
 * parameter page's tab order. Many names are built from the captions of neighbouring labels, so
 * the controls must exist and carry their texts before MakeAccessible runs. The lamp images' names
 * are used again later: BringToFront copies the front one's name into the description of Picture2.
 */
#include "ui/MainWindowAccess.h"

#include "parameters/RegisterMap.h"
#include "texts/AccessTexts.h"
#include "ui/MainWindowControls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <cstddef>
#include <utility>

namespace {

// Dereferences w unchecked, so the null elements of the sparse control arrays must not be passed.
void Name(QWidget* w, const QString& name)
{
    w->setAccessibleName(name);
}

// The boxes of row k in register order, as the grid shows them left to right.
std::array<QLineEdit*, RegistersPerChannel> RowBoxes(MainWindowControls& c, std::size_t k)
{
    return {c.txtVoltageA[k], c.txtVoltageB[k], c.txtVoltageH[k], c.txtVoltageL[k],
            c.txtDisplayH[k], c.txtDisplayL[k], c.txtUnit[k]};
}

} // namespace

void MakeAccessible(MainWindowControls& c)
{
    using namespace AccessTexts;
    Name(c.txtCommand, SentFrame());
    Name(c.txtState, ReceivedFrame());

    Name(c.txtStationID, PollBox(c.Label8[0]->text()));
    Name(c.txtStartID, PollBox(c.Label8[1]->text()));
    Name(c.txtDataLength, PollBox(c.Label8[2]->text()));
    Name(c.txtFunID, PollBox(c.Label8[3]->text()));
    Name(c.txtTimerSet[0], c.Label8[4]->text());
    // The lists are named before the loop below, which derives each line edit's name from its
    // list's name.
    Name(c.Combo1, PortList());
    Name(c.Combo2, BaudList());
    // The boxes take a typed entry: their line edits are controls of their own.
    for (QComboBox* list : {c.Combo1, c.Combo2})
        if (QLineEdit* entry = list->lineEdit())
            Name(entry, TypedEntry(list->accessibleName()));
    // Where a list's name is its entry (AT-SPI), its label names it.
    c.Label3->setBuddy(c.Combo1);
    c.Label5[2]->setBuddy(c.Combo2);
    Name(c.cmdCom, SavePort());

    // Qualified because plain Lamp would also find the enum of that name.
    Name(c.Picture2, AccessTexts::Lamp());
    for (const auto& [image, state] :
         {std::pair{c.imgNotConnected, LampRed()}, std::pair{c.ImgYellow, LampYellow()},
          std::pair{c.imgConnected, LampGreen()}}) {
        Name(image, state);
        image->setAccessibleDescription(state);
    }
    Name(c.lblCounter, PollCounter());
    // This is a copy of the text at this moment; a later change of the label does not carry over
    // to it.
    c.lblCounter->setAccessibleDescription(c.lblCounter->text());
    for (std::size_t k = 0; k < c.txtValue1.size(); ++k)
        Name(c.txtValue1[k], Reading(static_cast<int>(k) + 1));

    // The indices cross here: box 2 takes its name from label 3, and box 3 from label 2.
    Name(c.txtAlarmValue[2], ParameterBox(c.lblAlarm[3]->text()));
    Name(c.txtAlarmValue[3], c.lblAlarm[2]->text());
    // The tab chain starts at this box. Each setTabOrder call puts its second widget right after
    // its first, so the links must be made in sequence, with previous holding the end of the
    // chain.
    QWidget* previous = c.txtAlarmValue[3];
    for (std::size_t k = 0; k < c.cmdRead.size(); ++k) {
        const int channel = static_cast<int>(k) + 1;
        const auto boxes = RowBoxes(c, k);
        // The offset picks both the box and the register caption, so RowBoxes must list the boxes
        // in the order of RegisterAt, or they would be announced under wrong names.
        for (std::size_t offset = 0; offset < boxes.size(); ++offset) {
            Name(boxes[offset], ChannelBox(channel, QCoreApplication::translate(
                                                        "MainWindow", RegisterAt(int(offset)).caption)));
            QWidget::setTabOrder(previous, boxes[offset]);
            previous = boxes[offset];
        }
        Name(c.cmdRead[k], ChannelBox(channel, c.cmdRead[k]->text()));
        Name(c.CmdWrite[k], ChannelBox(channel, c.CmdWrite[k]->text()));
        // A row has nine stops: seven boxes, then read, then write. The write button of row 0
        // leads to the first box of row 1.
        QWidget::setTabOrder(previous, c.cmdRead[k]);
        QWidget::setTabOrder(c.cmdRead[k], c.CmdWrite[k]);
        previous = c.CmdWrite[k];
    }
    QWidget::setTabOrder(previous, c.cmdReadAll);
    QWidget::setTabOrder(c.cmdReadAll, c.cmdSetAsOne);
    QWidget::setTabOrder(c.cmdSetAsOne, c.cmdWriteAll);

    Name(c.Picture1, MakerPicture());
    c.Picture1->setAccessibleDescription(MakerPictureDescription());
}
