#include "ui/frmMain.h"

#include "portpanel/PortOperations.h"
#include "shared/Module1.h"
#include "startup/StartUp.h"
#include "transport/PortNames.h"
#include "ui/WindowPlacement.h"
#include "diagnostics/Verdict.h"
#include "texts/RecordingTexts.h"
#include "ui/status/StatusBar.h"

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QTimer>

#include <cstddef>

frmMain::frmMain(PortSettings& port, MessageBoxes& boxes, QString appFolder, QWidget* parent)
    : QWidget(parent), port_(port), boxes_(boxes), appFolder_(std::move(appFolder)),
      c_(BuildMainWindowControls(this)),
      frameBoxes_(c_, [this](const QByteArray& request,
                             const QByteArray& reply) { diagnostics_.Exchanged(request, reply); }),
      acquisitionPage_(c_), parameterGrid_(c_), startUpBoxes_(c_), MSComm1_(appFolder_),
      diagnostics_(this, MSComm1_, c_.txtState, boxes_),
      acquisition_(MSComm1_, frameBoxes_, acquisitionPage_, gate_, *c_.Timer2, delay_, QLocale::system()),
      channels_(MSComm1_, frameBoxes_, parameterGrid_, boxes_, gate_, delay_, QLocale::system()),
      batch_(channels_, gate_, *c_.Timer1), recording_(appFolder_, boxes_, gate_, this)
{
    setObjectName(QStringLiteral("frmMain"));
    recording_.Attach(diagnostics_.Bar()->AddButton(RecordingTexts::RecordButton, true),
                      diagnostics_.Bar()->AddButton(RecordingTexts::TrendButton));
    PlaceStatusBar();
    Connect();
    acquisition_.SetPollListener([this](const PollDone& done) { Polled(done); });
}

frmMain::~frmMain() = default;

std::optional<QString> frmMain::Load()
{
    std::optional<QString> stopped = RunStartUp(appFolder_, port_, MSComm1_, boxes_, startUpBoxes_);
    ShowPortDevice();
    if (!stopped)
        CentreOnScreen(this);
    return stopped;
}

// The specified client area keeps its size and every place in it; the window
// grows downwards by the bar's height.
void frmMain::PlaceStatusBar()
{
    const QSize client = size();
    diagnostics_.Bar()->setGeometry(0, client.height(), client.width(), StatusBar::BarHeight);
    setFixedSize(client.width(), client.height() + StatusBar::BarHeight);
}

void frmMain::Connect()
{
    // activated, not currentIndexChanged: only the operator's choice runs the
    // port switch; start-up runs it itself.
    connect(c_.Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(c_.cmdCom, &QPushButton::clicked, this, [this] { cmdCom_Click(); });
    connect(c_.comDoOnce, &QPushButton::clicked, this, [this] { acquisition_.comDoOnce_Click(); });
    connect(c_.cmdOneM, &QPushButton::clicked, this, [this] { acquisition_.cmdOneM_Click(); });
    connect(c_.cmdStopOnce, &QPushButton::clicked, this, [this] { acquisition_.cmdStopOnce_Click(); });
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
}

// The port switch waits for a running exchange rather than pulling the port
// from under it.
void frmMain::Combo1_Click()
{
    gate_.RunClick(QStringLiteral("Combo1"), [this] {
        ReopenPort(MSComm1_, boxes_, SelectedPortIndex());
        ShowPortDevice();
    });
}

void frmMain::cmdCom_Click()
{
    gate_.RunClick(QStringLiteral("cmdCom"), [this] {
        SavePortSettings(MSComm1_, port_, boxes_, SelectedPortIndex(), SelectedBaudRate(), appFolder_);
        ShowPortDevice();
    });
}

// Typed text that is not one of the entries counts as no selection.
std::optional<int> frmMain::SelectedPortIndex() const
{
    const int index = c_.Combo1->findText(c_.Combo1->currentText(), Qt::MatchExactly);
    if (index < 0)
        return std::nullopt;
    return index;
}

std::optional<std::int32_t> frmMain::SelectedBaudRate() const
{
    if (c_.Combo2->findText(c_.Combo2->currentText(), Qt::MatchExactly) < 0)
        return std::nullopt;
    return c_.Combo2->currentText().toInt();
}

// Each poll on an open port goes to the recorder and the trend, stamped with
// the local time, with the verdict and response time the diagnostics gave the
// exchange that has just ended.
void frmMain::Polled(const PollDone& done)
{
    PollSample sample;
    sample.time = QDateTime::currentDateTime();
    sample.station = done.station;
    sample.registers = done.registers;
    const LineMonitor& monitor = diagnostics_.Monitor();
    if (done.sent && monitor.LastVerdict()) {
        sample.verdict = DescribeVerdict(*monitor.LastVerdict());
        const TrafficRing& traffic = monitor.Traffic();
        if (traffic.Size() > 0) {
            const TrafficFrame& last = traffic.At(traffic.Next() - 1);
            if (last.direction == Direction::Received && last.responseMicros)
                sample.responseMs = static_cast<double>(*last.responseMicros) / 1000.0;
        }
    }
    recording_.Polled(sample);
}

void frmMain::ShowPortDevice()
{
    c_.Combo1->setToolTip(QStringLiteral("COM%1: %2")
                              .arg(MSComm1_.CommPort())
                              .arg(DeviceForPort(MSComm1_.CommPort(), appFolder_)));
}
