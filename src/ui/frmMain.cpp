/*
 * Puts the main window together and connects its buttons and signals to the objects that do the
 * work. Operations that change the port run through gate_, and each first stops the port watch,
 * then reopens the port or saves the settings, and last brings the port tooltips up to date. The
 * check of a channel write goes to the status bar and, once a history is attached, into that too.
 * Load() has to run before the window is shown, since it decides whether it may be shown at all.
 */
#include "ui/frmMain.h"

#include "devices/PortState.h"
#include "portpanel/PortOperations.h"
#include "shared/Module1.h"
#include "startup/StartUp.h"
#include "texts/DevicesTexts.h"
#include "transport/PortNames.h"
#include "ui/ListChoice.h"
#include "ui/WindowPlacement.h"
#include "parameters/WriteCheckText.h"
#include "texts/AccessTexts.h"
#include "texts/BusTexts.h"
#include "texts/RecordingTexts.h"
#include "history/HistoryWriter.h"
#include "texts/HistoryTexts.h"
#include "ui/history/HistoryControls.h"
#include "ui/portmap/PortMapDialog.h"
#include "ui/status/StatusBar.h"
#include "bus/StationSave.h"
#include "ui/bus/ScanWindow.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstddef>

namespace {

// How long the status bar tells of a port reopened by itself.
constexpr int ReopenedMessageMs = 10000;

} // namespace

// Members are built in the order the header declares them, whatever the order written here. Many
// take references to earlier ones: the views need c_, the box wrappers need gate_, acquisition_
// and channels_ need delay_, and bus_ needs recording_. Moving a declaration can hand out
// something not yet built. The parameter appFolder is empty-handed after the move, so later
// initialisers must use appFolder_.
frmMain::frmMain(PortSettings& port, MessageBoxes& boxes, QString appFolder, QWidget* parent)
    : QWidget(parent), port_(port), boxes_(boxes), appFolder_(std::move(appFolder)),
      c_(BuildMainWindowControls(this)),
      frameBoxes_(c_),
      acquisitionPage_(c_), parameterGrid_(c_), startUpBoxes_(c_), gateBoxes_(boxes_, gate_),
      windowBoxes_(boxes_, gate_), MSComm1_(appFolder_),
      diagnostics_(this, records_, c_.txtState, windowBoxes_, gate_),
      acquisition_(MSComm1_, frameBoxes_, records_, acquisitionPage_, gate_, *c_.Timer2, delay_,
                   QLocale::system()),
      channels_(MSComm1_, frameBoxes_, records_, parameterGrid_, gateBoxes_, gate_, delay_, QLocale::system()),
      batch_(channels_, gate_, *c_.Timer1, gateBoxes_), pipeline_(appFolder_, MSComm1_, records_, gate_),
      recording_(pipeline_.Recording(), boxes_, gate_, this), telemetry_(pipeline_.Publish(), diagnostics_.Bar(), this),
      bus_(pipeline_.Stations(), MSComm1_, recording_, [this] { return MSComm1_.DeviceName(); }, this),
      alarms_(pipeline_.Alarms(), appFolder_, diagnostics_.Bar(), boxes_, this)
{
    setObjectName(QStringLiteral("frmMain"));
    recording_.Attach(diagnostics_.Bar()->AddButton(RecordingTexts::RecordButton(), true),
                      diagnostics_.Bar()->AddButton(RecordingTexts::TrendButton()));
    bus_.Attach(diagnostics_.Bar()->AddButton(BusTexts::StationsButton()),
                diagnostics_.Bar()->AddButton(BusTexts::LineTimingButton()));
    acquisition_.SetAfterCyclicPoll([this](const PollSettings& settings) { pipeline_.AfterCyclicPoll(settings); });
    // The pointer leads into pipeline_, which is declared before recording_ and so is destroyed
    // after it.
    recording_.SetAlarms(&pipeline_.Alarms().Spans());
    PlaceStatusBar();
    MSComm1_.SetRefusalExplainer(
        [this](std::int16_t number, QSerialPort::SerialPortError error, const QString& text) {
            return RefusedOpenLines(number, appFolder_, error, text);
        });
    Connect();
}

frmMain::~frmMain() = default;

std::optional<QString> frmMain::Load()
{
    std::optional<QString> stopped = RunStartUp(appFolder_, port_, MSComm1_, boxes_, startUpBoxes_);
    // Start-up may have set the port number, so the tooltips are made after it, whether or not it
    // stopped.
    ShowPortDevice();
    if (!stopped)
        CentreOnScreen(this);
    return stopped;
}

// The writer is not owned; it must live as long as this window can use it. Call this once: a
// second call would add another button and another set of controls.
void frmMain::AttachHistory(HistoryWriter& history, const QString& operatorName)
{
    history_ = &history;
    operator_ = operatorName;
    pipeline_.AttachHistory(history, operatorName);
    // The new object is a child of this window and is deleted with it, so no pointer is kept.
    new HistoryControls(history, diagnostics_.Bar()->AddButton(HistoryTexts::HistoryButton()), windowBoxes_, gate_,
                        witness_, operatorName, this);
}

// The specified client area keeps its size and every place in it; the window
// grows downwards by the bar's height.
void frmMain::PlaceStatusBar()
{
    // This takes the present size for the client area, so it may run only once; a second call
    // would add the bar's height again.
    const QSize client = size();
    diagnostics_.Bar()->setGeometry(0, client.height(), client.width(), StatusBar::BarHeight);
    setFixedSize(client.width(), client.height() + StatusBar::BarHeight);
}

// Runs once, from the constructor. A second run would make every click act twice and add the bar's
// buttons again.
void frmMain::Connect()
{
    // Only the operator's choice runs the port switch, never the preset text
    // taken when editing ends; start-up runs it itself.
    connect(new ListChoice(c_.Combo1), &ListChoice::Chosen, this, [this] { Combo1_Click(); });
    connect(c_.cmdCom, &QPushButton::clicked, this, [this] { cmdCom_Click(); });
    connect(c_.comDoOnce, &QPushButton::clicked, this, [this] { acquisition_.comDoOnce_Click(); });
    connect(c_.cmdOneM, &QPushButton::clicked, this, [this] { acquisition_.cmdOneM_Click(); });
    connect(c_.cmdStopOnce, &QPushButton::clicked, this, [this] { acquisition_.cmdStopOnce_Click(); });
    // cmdRead and CmdWrite are walked with one index, so they need the same length. Index is
    // captured by value, giving each button its own row.
    for (std::size_t row = 0; row < c_.cmdRead.size(); ++row) {
        const int Index = static_cast<int>(row);
        connect(c_.cmdRead[row], &QPushButton::clicked, this,
                [this, Index] { channels_.cmdRead_Click(Index); });
        connect(c_.CmdWrite[row], &QPushButton::clicked, this,
                [this, Index] { channels_.CmdWrite_Click(Index); });
    }
    connect(c_.cmdReadAll, &QPushButton::clicked, this, [this] { batch_.cmdReadAll_Click(); });
    connect(c_.cmdWriteAll, &QPushButton::clicked, this, [this] { batch_.cmdWriteAll_Click(); });
    connect(c_.cmdSetAsOne, &QPushButton::clicked, this, [this] { channels_.cmdSetAsOne_Click(); });
    QPushButton* portMap = diagnostics_.Bar()->AddButton(DevicesTexts::PortMapTitle());
    portMap->setObjectName(QStringLiteral("cmdPortMap"));
    connect(portMap, &QPushButton::clicked, this, [this] { ShowPortMap(); });
    QPushButton* scan = diagnostics_.Bar()->AddButton(BusTexts::ScanButton());
    scan->setObjectName(QStringLiteral("cmdScan"));
    scan->setAccessibleDescription(AccessTexts::ScanButtonDescription());
    connect(scan, &QPushButton::clicked, this, [this] { ShowScan(); });
    // Both signals lead here, because the bar shows the device and the echo state together. A
    // closed port is shown as an empty device name.
    const auto showDevice = [this] {
        diagnostics_.ShowDevice(MSComm1_.PortOpen() ? MSComm1_.DeviceName() : QString(), MSComm1_.Echoing());
    };
    connect(&MSComm1_, &QtSerialComponent::PortOpenChanged, this, showDevice);
    connect(&MSComm1_, &QtSerialComponent::EchoingChanged, this, showDevice);
    // history_ is tested at each check and not at connection time, because AttachHistory() runs
    // after the constructor. Until then a check reaches the status bar only. The port and its
    // adapter are looked up when the check arrives, so the entry names what is connected at that
    // moment.
    channels_.SetWriteCheckListener([this](const WriteCheck& check) {
        diagnostics_.Bar()->ShowWriteCheck(CheckText(check), CheckTip(check));
        if (history_)
            history_->Add(WriteEntryOf(check, operator_, QStringLiteral("COM%1").arg(MSComm1_.CommPort()),
                                       AdapterIdentity(MSComm1_.DeviceName(), SystemReportedPorts())));
    });
    connect(&records_, &ExchangeRecords::Ended, this, [this](const ExchangeRecord& record) { witness_.Take(record); });
    connect(&pipeline_.Port(), &PortWatch::Gone, this, &frmMain::PortGone);
    connect(&pipeline_.Port(), &PortWatch::Reopened, this, &frmMain::PortReopened);
    connect(&pipeline_.Port(), &PortWatch::Ended, diagnostics_.Bar(), &StatusBar::EndMessage);
    // The entries' tooltips are brought up to date each time the list opens.
    c_.Combo1->view()->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: it goes on to the base class, and the list opens as usual.
    if (watched == c_.Combo1->view() && event->type() == QEvent::Show)
        ShowPortDevice();
    return QWidget::eventFilter(watched, event);
}

// The port switch waits for a running exchange rather than pulling the port
// from under it.
void frmMain::Combo1_Click()
{
    gate_.RunClick(QStringLiteral("Combo1"), [this] {
        // The port watch can reopen a port by itself, so it is stopped before the operator's
        // choice is carried out.
        pipeline_.Port().Stop();
        ReopenPort(MSComm1_, gateBoxes_, SelectedPortIndex());
        ShowPortDevice();
    });
}

void frmMain::cmdCom_Click()
{
    gate_.RunClick(QStringLiteral("cmdCom"), [this] {
        pipeline_.Port().Stop();
        // A port or speed that matches no entry of its list is passed as nullopt, not as a number.
        SavePortSettings(MSComm1_, port_, gateBoxes_, SelectedPortIndex(), SelectedBaudRate(), appFolder_);
        ShowPortDevice();
    });
}

// The preset text with no entry selected, and typed text that is not the
// selected entry, count as no selection.
std::optional<int> frmMain::SelectedPortIndex() const
{
    // The index counts from 0 and the port number from 1, so entry 2 is port 3. When the box is
    // edited, the current index can stay on the old entry, which is why the text is compared as
    // well.
    const int index = c_.Combo1->currentIndex();
    if (index < 0 || c_.Combo1->itemText(index) != c_.Combo1->currentText())
        return std::nullopt;
    return index;
}

std::optional<std::int32_t> frmMain::SelectedBaudRate() const
{
    // Here the text decides and not the current index: a typed speed counts if the list has
    // exactly that text. Anything else gives nullopt, so toInt() sees only the list's own entries.
    if (c_.Combo2->findText(c_.Combo2->currentText(), Qt::MatchExactly) < 0)
        return std::nullopt;
    return c_.Combo2->currentText().toInt();
}

void frmMain::ShowPortDevice()
{
    for (int index = 0; index < c_.Combo1->count(); ++index)
        c_.Combo1->setItemData(index, PortListTooltip(index + 1, appFolder_), Qt::ToolTipRole);
    // The closed box tells of the port the serial component is set to, which may differ from the
    // entry selected at the moment.
    c_.Combo1->setToolTip(PortListTooltip(MSComm1_.CommPort(), appFolder_));
}

void frmMain::ShowPortMap()
{
    // Taken before the dialog opens, because once it is accepted the old mapping can no longer be
    // looked up. open() returns at once, so the value travels to PortMapAccepted() inside the
    // lambda.
    const QString before = DeviceForPort(MSComm1_.CommPort(), appFolder_);
    auto* dialog = new PortMapDialog(appFolder_, discovery_, SystemReportedPorts, windowBoxes_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, before] { PortMapAccepted(before); });
    dialog->open();
}

void frmMain::PortMapAccepted(const QString& deviceBefore)
{
    // Done before the comparison, since the map may have changed for ports other than the one in
    // use.
    ShowPortDevice();
    if (DeviceForPort(MSComm1_.CommPort(), appFolder_) == deviceBefore)
        return;
    // The port in use now has another device: switch to it as a selection of
    // the same entry would, without waiting for a restart.
    gate_.RunClick(QStringLiteral("PortMap"), [this] {
        pipeline_.Port().Stop();
        // No entry is passed, as the port number stays the same and only the device behind it has
        // changed.
        ReopenPort(MSComm1_, gateBoxes_, std::nullopt);
        ShowPortDevice();
    });
}

// The lamp turns red on the next exchange as for any closed port; meanwhile
// the bar says so until the pipeline's wait for the device ends.
void frmMain::PortGone(std::int16_t port)
{
    diagnostics_.Bar()->ShowMessage(DevicesTexts::PortUnplugged(port), 0);
}

void frmMain::PortReopened(std::int16_t port, const QString& device)
{
    ShowPortDevice();
    diagnostics_.Bar()->ShowMessage(DevicesTexts::PortReopened(port, device), ReopenedMessageMs);
}

// The window is made at the first click and then shown again each time. scanWindow_ is a plain
// pointer, so the scan window must not be set to delete itself on closing.
void frmMain::ShowScan()
{
    if (!scanWindow_) {
        auto* scanner = new BusScanner(MSComm1_, records_, delay_, {}, this);
        // The scan and the polls share one serial component, so the scanner's hold on the line is
        // passed on to the alarm watch, which judges staleness.
        connect(scanner, &BusScanner::LineHeld, &pipeline_.Alarms(), &AlarmWatch::HoldStaleness);
        // The speeds are copied from the panel when the window is made; later openings do not read
        // them again.
        QList<std::int32_t> panelSpeeds;
        for (int index = 0; index < c_.Combo2->count(); ++index)
            panelSpeeds.append(c_.Combo2->itemText(index).toInt());
        scanWindow_ = new ScanWindow(*scanner, gate_, windowBoxes_, panelSpeeds, this);
        connect(scanWindow_, &ScanWindow::Use, this, &frmMain::UseFind);
    }
    scanWindow_->show();
    // For a window already open behind another, show() alone would change nothing visible.
    scanWindow_->raise();
    scanWindow_->activateWindow();
}

void frmMain::UseFind(const ScanFind& find)
{
    // A speed the panel does not list is refused before any box is touched, so the panel keeps its
    // old speed and station.
    const int entry = c_.Combo2->findText(QString::number(find.baud), Qt::MatchExactly);
    if (entry < 0) {
        QStringList speeds;
        for (int index = 0; index < c_.Combo2->count(); ++index)
            speeds.append(c_.Combo2->itemText(index));
        windowBoxes_.Show(BusTexts::SpeedNotInPanel(find.baud, speeds),
                          BusTexts::MessageTitle(), MessageIcon::Warning);
        return;
    }
    // The boxes are set before the save, because SelectedBaudRate() reads the speed back from
    // Combo2.
    c_.Combo2->setCurrentIndex(entry);
    c_.txtStationID->setText(QString::number(find.station));
    // The handler may have to wait for a running exchange, so the station is copied; the reference
    // find might be gone by then.
    gate_.RunClick(QStringLiteral("UseFind"), [this, station = int(find.station)] {
        pipeline_.Port().Stop();
        // The last argument saves the station along with the port settings. It returns the message
        // to show if that fails, and nullopt if it worked.
        SavePortSettings(MSComm1_, port_, gateBoxes_, SelectedPortIndex(), SelectedBaudRate(), appFolder_,
                         [this, station]() -> std::optional<QString> {
                             if (const std::optional<SettingsError> problem =
                                     SaveStation(appFolder_, station))
                                 return BusTexts::StationNotSaved(problem->Message());
                             return std::nullopt;
                         });
        ShowPortDevice();
    });
}
