/*
 * Builds the widgets of the data acquisition page: the Modbus, port and status frames in the top
 * row, the channel tiles below them and the polling controls at the bottom. BuildAcquisitionPage
 * calls one helper for each group; the helpers create the widgets and store their pointers in the
 * shared MainWindowControls. Nothing is connected to a signal here, so behaviour has to be
 * attached through those pointers afterwards. PagePlace positions what lies directly on the page,
 * Place what lies inside a frame or tile.
 */
#include "ui/ControlFactory.h"
#include "widgets/OwnBackground.h"
#include "ui/Pages.h"
#include "widgets/Twips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <cstddef>

namespace {

const QColor TileColour(192, 192, 255);

QFont TileFont(double points, bool bold)
{
    QFont font(QStringLiteral("宋体"));
    // Takes fractions of a point, which the 14.25 of the readings and units needs; setPointSize
    // accepts whole points only.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void PaintBackground(QWidget* widget, const QColor& colour)
{
    // Changes a copy of the widget's current palette, so colours set before, such as a caption's
    // red text, are kept. Without autoFillBackground a child widget would not fill itself with the
    // Window colour.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void BuildModbusFrame(QWidget* page, MainWindowControls& c)
{
    c.Frame10 =
        NewFrame(page, QStringLiteral("Frame10"), QCoreApplication::translate("MainWindow", "MODBUS-RTU设置"),
                 PagePlace(120, 480, 5655, 855));
    // One label with its text box. element is the index in Label8 and part of the label's object
    // name; member says which pointer of MainWindowControls receives the box, so box and member
    // must name the same control.
    struct Field {
        int element;
        const char* caption;
        int labelLeft;
        int labelWidth;
        const char* box;
        int boxLeft;
        const char* preset;
        QLineEdit* MainWindowControls::*member;
    };
    // Rows follow the screen from left to right, not the element numbers: the third row is element
    // 3 and the fourth is element 2. Swapping the numbers to sort them would change which label
    // each index reaches.
    static const Field fields[] = {
        {0, QT_TRANSLATE_NOOP("MainWindow", "设备地址"), 120, 855, "txtStationID", 1080, "2",
         &MainWindowControls::txtStationID},
        {1, QT_TRANSLATE_NOOP("MainWindow", "起始地址"), 1680, 795, "txtStartID", 2520, "1",
         &MainWindowControls::txtStartID},
        {3, QT_TRANSLATE_NOOP("MainWindow", "功能号"), 3120, 585, "txtFunID", 3720, "3",
         &MainWindowControls::txtFunID},
        {2, QT_TRANSLATE_NOOP("MainWindow", "数据长度"), 4200, 795, "txtDataLength", 5040, "16",
         &MainWindowControls::txtDataLength},
    };
    // The table is static and holds only the marked source texts; they are translated here, so
    // each build of the page uses the translators installed at that time.
    for (const Field& f : fields) {
        c.Label8[static_cast<std::size_t>(f.element)] = NewLabel(
            c.Frame10, ElementName("Label8", f.element), QCoreApplication::translate("MainWindow", f.caption),
            Place(f.labelLeft, 360, f.labelWidth, 255));
        QLineEdit* box = NewTextBox(c.Frame10, QString::fromLatin1(f.box), QString::fromLatin1(f.preset),
                                    Place(f.boxLeft, 360, 495, 270));
        box->setAlignment(Qt::AlignCenter);
        c.*f.member = box;
    }
}

void BuildPortFrame(QWidget* page, MainWindowControls& c)
{
    c.Frame5 = NewFrame(page, QStringLiteral("Frame5"), QCoreApplication::translate("MainWindow", "串口设置"),
                        PagePlace(5880, 480, 4935, 855));
    c.Label3 = NewLabel(c.Frame5, QStringLiteral("Label3"),
                        QCoreApplication::translate("MainWindow", "串口号"), Place(120, 480, 1095, 255));
    // A fixed list from COM1 to COM25, not a search for the ports present.
    QStringList ports;
    for (int n = 1; n <= 25; ++n)
        ports << QStringLiteral("COM%1").arg(n);
    c.Combo1 = NewComboBox(c.Frame5, QStringLiteral("Combo1"), QStringLiteral("COM4"), ports,
                           Place(720, 480, 1095, 0));
    c.Label5[2] = NewLabel(c.Frame5, ElementName("Label5", 2),
                           QCoreApplication::translate("MainWindow", "波特率"), Place(1920, 480, 735, 255));
    c.Combo2 = NewComboBox(c.Frame5, QStringLiteral("Combo2"), QStringLiteral("9600"),
                           {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")},
                           Place(2640, 480, 1095, 0));
    c.cmdCom = NewButton(c.Frame5, QStringLiteral("cmdCom"),
                         QCoreApplication::translate("MainWindow", "保存"), Place(3840, 240, 975, 495));
}

QLabel* NewLampImage(QWidget* parent, const char* name, const char* resource)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setPixmap(QPixmap(QString::fromLatin1(resource)));
    // Fits the picture to the label, whatever size the image file has.
    image->setScaledContents(true);
    // Opaque, so the image in front hides the round edges of those behind it.
    image->setAutoFillBackground(true);
    image->setToolTip(QCoreApplication::translate("MainWindow", "数据采集通讯状态指示"));
    // The same rectangle for each lamp, so they lie exactly on top of one another in Picture2.
    image->setGeometry(Place(360, 0, 240, 240));
    return image;
}

void BuildStatusFrame(QWidget* page, MainWindowControls& c)
{
    // The right edge, 10920 + 1575 = 12495, is also that of Frame11 at 120 + 12375; move one and
    // the other has to follow.
    c.Frame6 = NewFrame(page, QStringLiteral("Frame6"), QCoreApplication::translate("MainWindow", "采集状态"),
                        PagePlace(10920, 480, 1575, 855));
    c.Picture2 = NewPictureBox(c.Frame6, QStringLiteral("Picture2"), Place(120, 240, 900, 255), false);
    // A widget created later lies in front of its earlier siblings, so the order of these calls
    // puts the green lamp over the yellow one and the red one at the back.
    c.imgNotConnected = NewLampImage(c.Picture2, "imgNotConnected", ":/ui/images/lamp-red.png");
    c.ImgYellow = NewLampImage(c.Picture2, "ImgYellow", ":/ui/images/lamp-yellow.png");
    c.imgConnected = NewLampImage(c.Picture2, "imgConnected", ":/ui/images/lamp-green.png");
    c.lblCounter =
        NewLabel(c.Frame6, QStringLiteral("lblCounter"), QStringLiteral("0"), Place(120, 480, 855, 255));
    c.lblCounter->setAlignment(Qt::AlignCenter);
    PaintOwnBackground(c.lblCounter);
}

void BuildTiles(QWidget* page, MainWindowControls& c)
{
    // left is measured on the page, the other three inside the tile.
    struct Tile {
        int left;
        int captionLeft;
        int readingLeft;
        int unitLeft;
    };
    // The left edges are 3120 apart and a tile is 2995 wide, which leaves a gap of 125.
    static const Tile tiles[] = {
        {120, 480, 480, 1800}, {3240, 600, 600, 2040}, {6360, 600, 600, 2040}, {9480, 600, 480, 2040}};
    // Picture3 sets the number of rounds, and the same index reads tiles and UnitLabelOfChannel
    // and fills Label14 and txtValue1; each of them needs at least as many elements.
    for (std::size_t k = 0; k < c.Picture3.size(); ++k) {
        const Tile& t = tiles[k];
        const int channel = static_cast<int>(k);
        QFrame* tile =
            NewPictureBox(page, ElementName("Picture3", channel), PagePlace(t.left, 1740, 2995, 2055), true);
        PaintBackground(tile, TileColour);
        c.Picture3[k] = tile;

        // Object names count channels from 0, the caption from 1: channel 0 is shown as 通道1. The
        // number is filled in after translation, so a translation may place it elsewhere.
        QLabel* caption = NewLabel(tile, ElementName("Label14", channel),
                                   QCoreApplication::translate("MainWindow", "通道%1").arg(channel + 1),
                                   Place(t.captionLeft, 360, 975, 375));
        caption->setFont(TileFont(15, true));
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
        caption->setPalette(palette);
        // Has to come after setPalette above: it starts from the palette just set, whereas the
        // local copy, set later, would bring back the old background.
        PaintBackground(caption, TileColour);
        c.Label14[k] = caption;

        QLineEdit* reading = NewTextBox(tile, ElementName("txtValue1", channel), QStringLiteral("0"),
                                        Place(t.readingLeft, 1080, 1215, 390));
        reading->setFont(TileFont(14.25, false));
        reading->setAlignment(Qt::AlignCenter);
        PaintOwnBackground(reading);
        c.txtValue1[k] = reading;

        // A unit label's index comes from the table, not from the channel number. Its object name
        // and its slot in lblUnit both use that index, so whoever looks up a channel's unit must
        // go through the table too.
        const int element = UnitLabelOfChannel[k];
        QLabel* unit = NewLabel(tile, ElementName("lblUnit", element), QStringLiteral("%"),
                                Place(t.unitLeft, 1080, 615, 375));
        unit->setFont(TileFont(14.25, false));
        PaintBackground(unit, TileColour);
        c.lblUnit[static_cast<std::size_t>(element)] = unit;
    }
}

void BuildPollFrame(QWidget* page, MainWindowControls& c)
{
    c.Frame11 = NewFrame(page, QStringLiteral("Frame11"),
                         QCoreApplication::translate("MainWindow", "数据实时采集操作"),
                         PagePlace(120, 4440, 12375, 1455));
    // Continues Label8 after the elements 0 to 3 that BuildModbusFrame fills.
    c.Label8[4] = NewLabel(c.Frame11, ElementName("Label8", 4),
                           QCoreApplication::translate("MainWindow", "定时(ms)"), Place(720, 600, 975, 255));
    c.txtTimerSet[0] = NewTextBox(c.Frame11, ElementName("txtTimerSet", 0), QStringLiteral("1000"),
                                  Place(1800, 600, 615, 270));
    c.comDoOnce = NewButton(c.Frame11, QStringLiteral("comDoOnce"),
                            QCoreApplication::translate("MainWindow", "单次"), Place(3240, 360, 2295, 735));
    c.cmdOneM = NewButton(c.Frame11, QStringLiteral("cmdOneM"),
                          QCoreApplication::translate("MainWindow", "循环"), Place(5880, 360, 2295, 735));
    c.cmdStopOnce = NewButton(c.Frame11, QStringLiteral("cmdStopOnce"),
                              QCoreApplication::translate("MainWindow", "停止"), Place(9120, 360, 2295, 735));
}

} // namespace

void BuildAcquisitionPage(QWidget* page, QObject* timerOwner, MainWindowControls& c)
{
    BuildModbusFrame(page, c);
    BuildPortFrame(page, c);
    BuildStatusFrame(page, c);
    BuildTiles(page, c);
    BuildPollFrame(page, c);
    // This 3000 is set on its own and does not follow the 1000 preset in txtTimerSet.
    c.Timer2 = NewTimer(timerOwner, QStringLiteral("Timer2"), 3000);
    // Never seen: it lies below the page's visible area.
    c.cmdReadAllpage = NewButton(page, QStringLiteral("cmdReadAllpage"),
                                 QCoreApplication::translate("MainWindow", "一键读取所有记录"),
                                 PagePlace(4200, 10500, 2172, 615));
}
