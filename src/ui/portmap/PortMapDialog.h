#pragma once

#include "devices/DeviceDiscovery.h"
#include "devices/PortMap.h"
#include "devices/PortMapRows.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class MessageBoxes;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The window "串口映射": the serial devices of the system with every detail,
// and the COM names they are mapped to. OK writes ports.set; the map is then
// in force for the next opening of a port.
class PortMapDialog : public QDialog {
    Q_OBJECT

public:
    using PortSource = std::function<QList<ReportedPort>()>;

    PortMapDialog(QString appFolder, DiscoveryFolders folders, PortSource ports, MessageBoxes& boxes,
                  QWidget* parent = nullptr);

    // The map as edited so far (written on OK).
    const PortMap& Map() const { return map_; }
    // Selects the row of this path; false when no row has it.
    bool SelectPath(const QString& path);
    void SelectCom(int number);

    void Refresh();
    void Assign();
    void RemoveMapping();
    // Maps the chosen COM name to the network line typed in.
    void AssignNetwork();
    void accept() override;

private:
    void ShowRows();
    std::optional<int> SelectedRow() const;

    QString appFolder_;
    DiscoveryFolders folders_;
    PortSource ports_;
    MessageBoxes& boxes_;
    PortMap map_;
    bool mapReadable_ = true;
    QList<PortMapRow> rows_;
    QLabel* problem_ = nullptr;
    QTableWidget* table_ = nullptr;
    QComboBox* comName_ = nullptr;
    QPushButton* assign_ = nullptr;
    QPushButton* remove_ = nullptr;
    QLineEdit* network_ = nullptr;
    QPushButton* assignNetwork_ = nullptr;
    QPushButton* ok_ = nullptr;
};
