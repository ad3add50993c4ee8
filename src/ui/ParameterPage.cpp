/*
 * Builds the parameter tab: a frame with a top line, a grid of four rows by seven columns, a read
 * and a write button for each row, and a line of buttons for all rows. The controls are stored in
 * MainWindowControls, which is how other code reaches them; no signal is connected here. The frame
 * has to be made first, since the builders use it as the parent of what they create. The grid
 * comes from a table, so a column is described in one place.
 */
#include "ui/ControlFactory.h"
#include "ui/LegendLabel.h"
#include "ui/Pages.h"
#include "widgets/Twips.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cstddef>

namespace {

// Tops of the four rows of boxes and buttons, 480 apart. The length of this array also sets the
// number of rows the loops build.
constexpr std::array<int, 4> RowTops = {1800, 2280, 2760, 3240};
// The row numbers have tops of their own: the first is level with its boxes at 1800, the other
// three stand 120 higher, as 2160 against 2280 in the second row. Moving a row means changing both
// arrays.
constexpr std::array<int, 4> SerialTops = {1800, 2160, 2640, 3120};

// The element numbers cross over: the device address has label 3 and box 2, the current channel
// label 2 and box 3. Go by the position on the page, not by equal numbers, when looking for the
// box of a label.
void BuildTopLine(MainWindowControls& c)
{
    c.lblAlarm[3] =
        NewLabel(c.frame3, ElementName("lblAlarm", 3), QCoreApplication::translate("MainWindow", "设备地址"),
                 Place(840, 720, 795, 255));
    c.txtAlarmValue[2] = NewTextBox(c.frame3, ElementName("txtAlarmValue", 2), QStringLiteral("1"),
                                    Place(1680, 720, 855, 270));
    c.lblAlarm[2] =
        NewLabel(c.frame3, ElementName("lblAlarm", 2),
                 QCoreApplication::translate("MainWindow", "当前操作通道"), Place(3000, 720, 1155, 255));
    c.txtAlarmValue[3] = NewTextBox(c.frame3, ElementName("txtAlarmValue", 3), QStringLiteral("1"),
                                    Place(4200, 720, 495, 270));
}

void BuildGrid(MainWindowControls& c)
{
    // One grid column: captionElement is the index in lblAlarm, boxes the stem of the object
    // names, and left the position of the boxes, which can differ from that of the caption.
    struct Column {
        int captionElement;
        const char* caption;
        int captionLeft;
        int captionWidth;
        const char* boxes;
        int left;
        // A pointer to member names the array without naming an object, so the table can be static
        // and still serve whichever MainWindowControls is passed in.
        std::array<QLineEdit*, 4> MainWindowControls::*member;
    };
    // QT_TRANSLATE_NOOP only marks the captions for the translation tools; the loop below
    // translates them when the page is built. The columns stand in the order
    // ParameterGridView::Box counts them. Go by the captions for the meaning: the two arrays
    // ending in H are captioned as minimum, the two ending in L as maximum.
    static const Column columns[] = {
        {12, QT_TRANSLATE_NOOP("MainWindow", "电压校正系数"), 1200, 1215, "txtVoltageA", 1320,
         &MainWindowControls::txtVoltageA},
        {13, QT_TRANSLATE_NOOP("MainWindow", "电压校准值"), 2520, 1215, "txtVoltageB", 2520,
         &MainWindowControls::txtVoltageB},
        {14, QT_TRANSLATE_NOOP("MainWindow", "电压最小值"), 3600, 1215, "txtVoltageH", 3600,
         &MainWindowControls::txtVoltageH},
        {15, QT_TRANSLATE_NOOP("MainWindow", "电压最大值"), 4800, 1215, "txtVoltageL", 4800,
         &MainWindowControls::txtVoltageL},
        {16, QT_TRANSLATE_NOOP("MainWindow", "显示最小值"), 6000, 1215, "txtDisplayH", 6000,
         &MainWindowControls::txtDisplayH},
        {17, QT_TRANSLATE_NOOP("MainWindow", "显示最大值"), 7200, 1215, "txtDisplayL", 7200,
         &MainWindowControls::txtDisplayL},
        {5, QT_TRANSLATE_NOOP("MainWindow", "显示单位"), 8520, 855, "txtUnit", 8520,
         &MainWindowControls::txtUnit},
    };
    for (const Column& col : columns) {
        c.lblAlarm[static_cast<std::size_t>(col.captionElement)] =
            NewLabel(c.frame3, ElementName("lblAlarm", col.captionElement),
                     QCoreApplication::translate("MainWindow", col.caption),
                     Place(col.captionLeft, 1320, col.captionWidth, 255));
        // The column gives the left edge and the row the top: the second box of the third column
        // is placed at 3600, 2280.
        for (std::size_t k = 0; k < RowTops.size(); ++k)
            (c.*col.member)[k] = NewTextBox(c.frame3, ElementName(col.boxes, static_cast<int>(k)),
                                            QStringLiteral("0"), Place(col.left, RowTops[k], 855, 270));
    }
    // The tooltip tells the operator the range 1 to 60000; it does not restrict what can be typed.
    for (QLineEdit* box : c.txtVoltageA)
        box->setToolTip(QCoreApplication::translate("MainWindow", "值范围：1-60000"));
    for (std::size_t k = 0; k < RowTops.size(); ++k) {
        const int row = static_cast<int>(k);
        // Object names count the rows from 0, the number on the page from 1.
        c.lblSN[k] = NewLabel(c.frame3, ElementName("lblSN", row), QString::number(row + 1),
                              Place(720, SerialTops[k], 375, 255));
        c.cmdRead[k] =
            NewButton(c.frame3, ElementName("cmdRead", row),
                      QCoreApplication::translate("MainWindow", "读参数"), Place(9960, RowTops[k], 975, 255));
        c.CmdWrite[k] = NewButton(c.frame3, ElementName("CmdWrite", row),
                                  QCoreApplication::translate("MainWindow", "写参数"),
                                  Place(11040, RowTops[k], 975, 255));
    }
}

void BuildBottomLine(MainWindowControls& c)
{
    c.cmdReadAll =
        NewButton(c.frame3, QStringLiteral("cmdReadAll"),
                  QCoreApplication::translate("MainWindow", "读所有参数"), Place(2640, 4560, 1695, 615));
    c.cmdSetAsOne = NewButton(c.frame3, QStringLiteral("cmdSetAsOne"),
                              QCoreApplication::translate("MainWindow", "所有通道设置成与通道1相同"),
                              Place(4800, 4560, 3495, 615));
    c.cmdWriteAll =
        NewButton(c.frame3, QStringLiteral("cmdWriteAll"),
                  QCoreApplication::translate("MainWindow", "写入所有参数"), Place(9000, 4560, 1695, 615));
}

} // namespace

void BuildParameterPage(QWidget* page, QObject* timerOwner, MainWindowControls& c)
{
    // Must come before the builders below, which read c.frame3 as their parent.
    c.frame3 =
        NewFrame(page, QStringLiteral("frame3"), QCoreApplication::translate("MainWindow", "参数读取与写入"),
                 PagePlace(120, 360, 12255, 5535));
    BuildTopLine(c);
    // The legend gives the codes 0 to 5 with their units. It is created directly and not through a
    // factory function, so its name and place are set by hand.
    c.Label10 = new LegendLabel(
        QCoreApplication::translate(
            "MainWindow", "0-温度      1-湿度        2-lux         3-ppm         4-V           5-mA"),
        c.frame3);
    c.Label10->setObjectName(QStringLiteral("Label10"));
    c.Label10->setGeometry(Place(10680, 360, 1215, 1095));
    BuildGrid(c);
    BuildBottomLine(c);
    // The timer is handed timerOwner, where the controls are given the page or the frame.
    c.Timer1 = NewTimer(timerOwner, QStringLiteral("Timer1"), 600);
}
