/*
 * Lets the operator tie COM numbers to device paths or network addresses. The map is loaded once,
 * when the dialog is built, and edited in memory; each refresh discovers the devices anew, joins
 * them with the map into rows and mirrors those rows in the table, index for index. Assigning and
 * removing change the map and then rebuild the rows, so nothing is written until OK saves the
 * records, and Cancel leaves the file as it was. When the file could not be read in full, one flag
 * blocks both editing and saving, while the list can still be refreshed.
 */
#include "ui/portmap/PortMapDialog.h"

#include "settings/SettingsFiles.h"
#include "shared/MessageBoxes.h"
#include "texts/AccessTexts.h"
#include "texts/DevicesTexts.h"
#include "texts/TransportTexts.h"
#include "transport/LineAddress.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

PortMapDialog::PortMapDialog(QString appFolder, DiscoveryFolders folders, PortSource ports,
                             MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), appFolder_(std::move(appFolder)), folders_(std::move(folders)), ports_(std::move(ports)),
      boxes_(boxes)
{
    setObjectName(QStringLiteral("frmPortMap"));
    setWindowTitle(DevicesTexts::PortMapTitle());

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("lblPortsSetProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    problem_->hide();

    table_ = new QTableWidget(0, PortMapColumns, this);
    table_->setObjectName(QStringLiteral("tblDevices"));
    table_->setAccessibleName(AccessTexts::DeviceTable());
    table_->setHorizontalHeaderLabels({DevicesTexts::ColumnDevice(), DevicesTexts::ColumnDescription(),
                                       DevicesTexts::ColumnManufacturer(), DevicesTexts::ColumnSerialNumber(),
                                       DevicesTexts::ColumnVidPid(), DevicesTexts::ColumnMayOpen(),
                                       DevicesTexts::ColumnMappedTo()});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);

    comName_ = new QComboBox(this);
    comName_->setObjectName(QStringLiteral("cboComName"));
    // Each entry carries its number as data, so the slots read currentData() and never parse the
    // text: "COM3" would hand over 3.
    for (int number = FirstComNumber; number <= LastComNumber; ++number)
        comName_->addItem(QStringLiteral("COM%1").arg(number), number);
    auto* comLabel = new QLabel(DevicesTexts::ComLabel(), this);
    comLabel->setBuddy(comName_);
    assign_ = new QPushButton(DevicesTexts::AssignButton(), this);
    assign_->setObjectName(QStringLiteral("cmdAssign"));
    remove_ = new QPushButton(DevicesTexts::RemoveButton(), this);
    remove_->setObjectName(QStringLiteral("cmdRemove"));
    auto* refresh = new QPushButton(DevicesTexts::RefreshButton(), this);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));

    network_ = new QLineEdit(this);
    network_->setObjectName(QStringLiteral("txtNetworkLine"));
    network_->setPlaceholderText(DevicesTexts::NetworkLinePlaceholder());
    auto* networkLabel = new QLabel(DevicesTexts::NetworkLineLabel(), this);
    networkLabel->setBuddy(network_);
    assignNetwork_ = new QPushButton(DevicesTexts::AssignNetworkButton(), this);
    assignNetwork_->setObjectName(QStringLiteral("cmdAssignNetwork"));

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(DevicesTexts::OkButton(), QDialogButtonBox::AcceptRole);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    QPushButton* cancel = buttons->addButton(DevicesTexts::CancelButton(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* actions = new QHBoxLayout;
    actions->addWidget(comLabel);
    actions->addWidget(comName_);
    actions->addWidget(assign_);
    actions->addWidget(remove_);
    actions->addStretch();
    actions->addWidget(refresh);
    auto* networkRow = new QHBoxLayout;
    networkRow->addWidget(networkLabel);
    networkRow->addWidget(network_, 1);
    networkRow->addWidget(assignNetwork_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(problem_);
    layout->addWidget(table_);
    layout->addLayout(actions);
    layout->addLayout(networkRow);
    layout->addWidget(buttons);
    resize(860, 320);

    connect(assign_, &QPushButton::clicked, this, [this] { Assign(); });
    connect(remove_, &QPushButton::clicked, this, [this] { RemoveMapping(); });
    connect(assignNetwork_, &QPushButton::clicked, this, [this] { AssignNetwork(); });
    connect(refresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &PortMapDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PortMapDialog::reject);
    // Removing needs a row that has a mapping, assigning just needs a row. Choosing a mapped row
    // also moves the COM box to its first number, so a row mapped to 3 and 7 brings up COM3, and
    // the next assignment, network ones included, uses that number unless the operator changes it.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const std::optional<int> row = SelectedRow();
        remove_->setEnabled(mapReadable_ && row && !rows_[*row].mapped.isEmpty());
        assign_->setEnabled(mapReadable_ && row.has_value());
        if (row && !rows_[*row].mapped.isEmpty())
            SelectCom(rows_[*row].mapped.front());
    });

    std::optional<SettingsError> error;
    map_ = PortMap::Load(appFolder_, &error);
    // Saving over a file read only in part would drop what follows the fault.
    mapReadable_ = !error;
    if (error) {
        problem_->setText(DevicesTexts::PortsSetUnreadable(error->problem));
        problem_->show();
    }
    ok_->setEnabled(mapReadable_);
    assignNetwork_->setEnabled(mapReadable_);
    // Comes last because it builds the rows from map_ and sets the row buttons by mapReadable_,
    // both of which are settled just above.
    Refresh();
}

// Remembers the selection by path and not by row number, since a device plugged in or removed can
// shift the rows. The path must be read before rows_ is replaced. Without a port source the
// discovery simply gets an empty list of reported ports.
void PortMapDialog::Refresh()
{
    const QString selected = SelectedRow() ? rows_[*SelectedRow()].path : QString();
    rows_ = BuildPortMapRows(DiscoverDevices(folders_, ports_ ? ports_() : QList<ReportedPort>{}), map_);
    ShowRows();
    if (!selected.isEmpty())
        SelectPath(selected);
}

void PortMapDialog::ShowRows()
{
    table_->setRowCount(int(rows_.size()));
    for (int row = 0; row < rows_.size(); ++row) {
        for (int column = 0; column < PortMapColumns; ++column) {
            // value() yields an empty text where a row has fewer cells than the table has columns.
            // The table owns the item once it is set and deletes the one it replaces.
            auto* item = new QTableWidgetItem(rows_[row].cells.value(column));
            item->setToolTip(rows_[row].cells.value(column));
            table_->setItem(row, column, item);
        }
    }
    // Repeated here because the selection signal stays silent when the same row remains selected
    // while its mapping changes, as after an assignment or a removal.
    const std::optional<int> row = SelectedRow();
    assign_->setEnabled(mapReadable_ && row.has_value());
    remove_->setEnabled(mapReadable_ && row && !rows_[*row].mapped.isEmpty());
}

// Gives an index that is valid in rows_, or nothing. The bound matters while the rows are being
// replaced: if rows_ has shrunk to 3 entries and the table still has row 4 selected, the answer is
// nothing instead of an index past the end.
std::optional<int> PortMapDialog::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty() || ranges.front().topRow() >= rows_.size())
        return std::nullopt;
    return ranges.front().topRow();
}

bool PortMapDialog::SelectPath(const QString& path)
{
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_[row].path == path) {
            table_->selectRow(row);
            return true;
        }
    }
    return false;
}

void PortMapDialog::SelectCom(int number)
{
    // findData gives -1 for a number the box does not offer; the current choice then stays.
    const int index = comName_->findData(number);
    if (index >= 0)
        comName_->setCurrentIndex(index);
}

void PortMapDialog::Assign()
{
    const std::optional<int> row = SelectedRow();
    if (!mapReadable_ || !row)
        return;
    const QString path = rows_[*row].path;
    // When the map reports no success, the table is left as it stands.
    if (map_.Assign(comName_->currentData().toInt(), path))
        Refresh();
}

void PortMapDialog::AssignNetwork()
{
    if (!mapReadable_)
        return;
    const QString address = network_->text().trimmed();
    const ParsedLineAddress parsed = ParseLineAddress(address);
    // Two cases are refused: text that does not parse shows the parser's own reason, and an
    // address that parses but is not a network one is answered as an unknown scheme. The map stays
    // untouched in both.
    if (!parsed.address || !parsed.address->Network()) {
        problem_->setText(parsed.address ? TransportTexts::UnknownScheme(address) : parsed.error);
        problem_->show();
        return;
    }
    // This label also carries the load fault, but that one cannot be wiped here: with an
    // unreadable map the method has already returned.
    problem_->hide();
    if (map_.Assign(comName_->currentData().toInt(), address)) {
        Refresh();
        // Refresh brings back the earlier selection, so the row of the new address has to be
        // selected explicitly.
        SelectPath(address);
    }
}

void PortMapDialog::RemoveMapping()
{
    const std::optional<int> row = SelectedRow();
    if (!mapReadable_ || !row)
        return;
    // Frees every number mapped to the row, not just the one in the COM box. The loop walks a list
    // inside rows_, so the refresh that replaces rows_ must wait until it has ended.
    for (const int number : rows_[*row].mapped)
        map_.Remove(number);
    Refresh();
}

// Closes the dialog only after the records have been saved. If saving fails, the warning is shown
// and the dialog stays open with the edits still in map_, so OK can be pressed again.
void PortMapDialog::accept()
{
    if (!mapReadable_)
        return;
    if (const std::optional<SettingsError> error = SavePortsSet(appFolder_, map_.Records())) {
        boxes_.Show(DevicesTexts::PortsSetNotSaved(error->problem), DevicesTexts::PortMapTitle(),
                    MessageIcon::Warning);
        return;
    }
    QDialog::accept();
}
