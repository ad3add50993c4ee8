#pragma once

#include "exchange/ExchangeView.h"

#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;

// Every control of the main window, each named as its objectName. A control
// array is a std::array indexed by element number; arrays whose elements do not
// run from 0 without gaps are sized to their highest element + 1 and hold
// nullptr for the missing ones (lblUnit: 0, 2, 4, 7; lblAlarm: 2, 3, 5, 12..17;
// txtAlarmValue: 2, 3; Label5: 2; Label9: 0, 2).
struct MainWindowControls {
    QTabWidget* SSTab1 = nullptr;
    // Tab pages in tab order: "实时采集", "参数设置", "仪器设置".
    QWidget* pageAcquisition = nullptr;
    QWidget* pageParameters = nullptr;
    QWidget* pageInformation = nullptr;

    // "命令状态", below the tab control, seen on every page.
    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 2> Label7{};
    QLineEdit* txtCommand = nullptr;    // sent frame
    QPlainTextEdit* txtState = nullptr; // received frame

    // Acquisition page: "MODBUS-RTU设置".
    QGroupBox* Frame10 = nullptr;
    std::array<QLabel*, 5> Label8{}; // 0..3 in Frame10, 4 in Frame11
    QLineEdit* txtStationID = nullptr;
    QLineEdit* txtStartID = nullptr;
    QLineEdit* txtFunID = nullptr;
    QLineEdit* txtDataLength = nullptr;

    // "串口设置": the port settings panel.
    QGroupBox* Frame5 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* Combo1 = nullptr;
    std::array<QLabel*, 3> Label5{};
    QComboBox* Combo2 = nullptr;
    QPushButton* cmdCom = nullptr;

    // "采集状态": the status lamp and the poll counter.
    QGroupBox* Frame6 = nullptr;
    QFrame* Picture2 = nullptr;
    QLabel* imgNotConnected = nullptr;
    QLabel* ImgYellow = nullptr;
    QLabel* imgConnected = nullptr;
    QLabel* lblCounter = nullptr;

    // Channel tiles; the unit label of channel k is lblUnit[UnitLabelOfChannel[k]].
    std::array<QFrame*, 4> Picture3{};
    std::array<QLabel*, 4> Label14{};
    std::array<QLineEdit*, 4> txtValue1{};
    std::array<QLabel*, 8> lblUnit{};

    // "数据实时采集操作".
    QGroupBox* Frame11 = nullptr;
    std::array<QLineEdit*, 1> txtTimerSet{};
    QPushButton* comDoOnce = nullptr;
    QPushButton* cmdOneM = nullptr;
    QPushButton* cmdStopOnce = nullptr;

    QTimer* Timer2 = nullptr;              // cyclic poll, 3000 ms, off
    QPushButton* cmdReadAllpage = nullptr; // below the page's visible area

    // Parameter page: "参数读取与写入".
    QGroupBox* frame3 = nullptr;
    std::array<QLabel*, 18> lblAlarm{};
    std::array<QLineEdit*, 4> txtAlarmValue{};
    QLabel* Label10 = nullptr; // unit code legend
    std::array<QLabel*, 4> lblSN{};
    std::array<QLineEdit*, 4> txtVoltageA{};
    std::array<QLineEdit*, 4> txtVoltageB{};
    std::array<QLineEdit*, 4> txtVoltageH{};
    std::array<QLineEdit*, 4> txtVoltageL{};
    std::array<QLineEdit*, 4> txtDisplayH{};
    std::array<QLineEdit*, 4> txtDisplayL{};
    std::array<QLineEdit*, 4> txtUnit{};
    std::array<QPushButton*, 4> cmdRead{};
    std::array<QPushButton*, 4> CmdWrite{};
    QPushButton* cmdReadAll = nullptr;
    QPushButton* cmdSetAsOne = nullptr;
    QPushButton* cmdWriteAll = nullptr;

    QTimer* Timer1 = nullptr; // batch, 600 ms, off

    // Information page.
    QLabel* Picture1 = nullptr; // the maker's picture
    std::array<QLabel*, 1> Label4{};
    QLabel* Label6 = nullptr;
    std::array<QLabel*, 3> Label9{};
    QTimer* Timer5 = nullptr; // interval 0, never started, no handler
};

constexpr std::array<int, 4> UnitLabelOfChannel{0, 2, 4, 7};

// Creates every control as a child of window, a plain top-level QWidget that
// becomes the main window: caption, icon, fixed size 840 x 502 (no resizing,
// no maximise button), base font "宋体" 9 pt. Nothing is connected; the red
// lamp is in front, since no request has gone out yet.
MainWindowControls BuildMainWindowControls(QWidget* window);

// The status lamp shows the image brought to the front last.
void BringToFront(MainWindowControls& controls, Lamp lamp);
Lamp FrontLamp(const MainWindowControls& controls);
