#include "ui/frmMain.h"

#include "link/PortNames.h"
#include "link/PortOperations.h"
#include "ui/TextBoxes.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// A box the poll or the interval could not use; the reason is its tooltip.
const QString InvalidStyle = QStringLiteral("background-color: rgb(255, 200, 200);");

QStringList Entries(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

} // namespace

frmMain::frmMain(Module1& module, MessageBoxes& boxes, QString appFolder, QWidget* parent)
    : QWidget(parent), module_(module), boxes_(boxes), appFolder_(std::move(appFolder)),
      c_(BuildMainWindowControls(this)), MSComm1_(appFolder_),
      acquisition_(MSComm1_, module_, *this, *this, gate_, *c_.Timer2, delay_, QLocale::system()),
      channels_(MSComm1_, module_, *this, *this, boxes_, gate_, delay_, QLocale::system()),
      batch_(channels_, gate_, *c_.Timer1)
{
    setObjectName(QStringLiteral("frmMain"));
    Connect();
}

frmMain::~frmMain() = default;

std::optional<QString> frmMain::Load()
{
    std::optional<QString> stopped = RunStartUp(appFolder_, module_, MSComm1_, boxes_, *this);
    ShowPortDevice();
    if (!stopped)
        CentreOnScreen(this);
    return stopped;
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
    for (int Index = 0; Index < 4; ++Index) {
        connect(c_.cmdRead[Index], &QPushButton::clicked, this,
                [this, Index] { channels_.cmdRead_Click(Index); });
        connect(c_.CmdWrite[Index], &QPushButton::clicked, this,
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
        SavePortSettings(MSComm1_, module_, boxes_, SelectedPortIndex(), SelectedBaudRate(), appFolder_);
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

void frmMain::ShowPortDevice()
{
    c_.Combo1->setToolTip(QStringLiteral("COM%1: %2")
                              .arg(MSComm1_.CommPort())
                              .arg(DeviceForPort(MSComm1_.CommPort(), appFolder_)));
}

void frmMain::SetCommandText(const QString& text)
{
    c_.txtCommand->setText(text);
}

void frmMain::SetStateText(const QString& text)
{
    SetText(c_.txtState, text);
}

void frmMain::BringToFront(Lamp lamp)
{
    ::BringToFront(c_, lamp);
}

void frmMain::AdvanceCounter()
{
    c_.lblCounter->setText(QString::number(c_.lblCounter->text().toLongLong() + 1));
}

PollTexts frmMain::PollBoxTexts() const
{
    return {c_.txtStationID->text(), c_.txtFunID->text(), c_.txtStartID->text(), c_.txtDataLength->text()};
}

QString frmMain::DataLengthText() const
{
    return c_.txtDataLength->text();
}

QString frmMain::TimerSetText() const
{
    return c_.txtTimerSet[0]->text();
}

QString frmMain::CounterText() const
{
    return c_.lblCounter->text();
}

void frmMain::SetCounterText(const QString& text)
{
    c_.lblCounter->setText(text);
}

void frmMain::SetReading(int k, const QString& text)
{
    QLineEdit* box = c_.txtValue1[k];
    box->setText(text);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, Qt::black);
    box->setPalette(palette);
}

void frmMain::MarkInvalid(const QString& objectName, const QString& reason)
{
    auto* box = findChild<QLineEdit*>(objectName);
    if (!box)
        return;
    if (!tooltips_.contains(objectName))
        tooltips_.insert(objectName, box->toolTip());
    box->setStyleSheet(InvalidStyle);
    box->setToolTip(reason);
}

void frmMain::ClearMark(const QString& objectName)
{
    auto* box = findChild<QLineEdit*>(objectName);
    if (!box || !tooltips_.contains(objectName))
        return;
    box->setStyleSheet(QString());
    box->setToolTip(tooltips_.take(objectName));
}

QString frmMain::StationText() const
{
    return c_.txtStationID->text();
}

QLineEdit* frmMain::ParameterBox(int offset, int Index) const
{
    const std::array<const std::array<QLineEdit*, 4>*, 7> columns = {
        &c_.txtVoltageA, &c_.txtVoltageB, &c_.txtVoltageH, &c_.txtVoltageL,
        &c_.txtDisplayH, &c_.txtDisplayL, &c_.txtUnit};
    return (*columns.at(offset)).at(Index);
}

QString frmMain::ParameterText(int offset, int Index) const
{
    return ParameterBox(offset, Index)->text();
}

void frmMain::SetParameterText(int offset, int Index, const QString& text)
{
    ParameterBox(offset, Index)->setText(text);
}

void frmMain::SetStationText(const QString& text)
{
    c_.txtStationID->setText(text);
}

void frmMain::SetDataLengthText(const QString& text)
{
    c_.txtDataLength->setText(text);
}

QStringList frmMain::BaudEntries() const
{
    return Entries(c_.Combo2);
}

void frmMain::SelectBaudEntry(int index)
{
    c_.Combo2->setCurrentIndex(index);
}

QStringList frmMain::PortEntries() const
{
    return Entries(c_.Combo1);
}

void frmMain::SelectPortEntry(int index)
{
    c_.Combo1->setCurrentIndex(index);
}
