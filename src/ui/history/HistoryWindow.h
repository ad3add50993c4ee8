#pragma once

#include "ui/history/ReferenceDialog.h"
#include "history/HistoryEntry.h"
#include "history/HistoryExport.h"

#include <QAbstractTableModel>
#include <QList>
#include <QWidget>

#include <vector>

class ExchangeGate;
class HistoryWriter;
class ModelWitness;
class MessageBoxes;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableView;

// The rows of history.db that pass the window's filters, in the order the
// operator sorted them.
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    struct Filter {
        int channel = 0;       // 1..4; 0: every channel
        QString operatorName;  // empty: every operator
        TimeSpan span;
    };

    // Both lay the rows out once, under filter.
    void SetEntries(QList<WriteEntry> entries, const Filter& filter);
    void AddEntries(const QList<WriteEntry>& entries, const Filter& filter);
    void SetFilter(const Filter& filter);
    const QList<WriteEntry>& Entries() const { return entries_; }
    QList<WriteEntry> Shown() const; // in the order shown

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    void Rebuild();
    QVariant SortKey(const WriteEntry& entry, int column) const;
    QString Text(const WriteEntry& entry, int column) const;

    QList<WriteEntry> entries_;
    Filter filter_;
    std::vector<qsizetype> shown_;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// The window 参数历史: the writes of history.db, filtered by channel,
// operator and time span, sortable by any column, exported as CSV or as the
// calibration report. Its file dialogs open once no exchange runs.
class HistoryWindow : public QWidget {
    Q_OBJECT

public:
    // operatorName: who is logged in, who makes the certificates; witness:
    // what answered at each station, as the certificate says.
    HistoryWindow(HistoryWriter& writer, MessageBoxes& boxes, ExchangeGate& gate, const ModelWitness& witness,
                  QString operatorName, QWidget* parent = nullptr);

    // Reads the file again; a fault is shown once per distinct reason.
    void Refresh();
    // Reads only the rows added since the last read.
    void ReadNewRows();
    std::optional<QString> SaveCsv(const QString& path) const;
    // Records the certificate's row (the reference standard with it), then
    // writes the PDF naming that row and the head; ReportDone tells how it went.
    void SaveReport(const QString& path, const ReferenceStandard& reference);

signals:
    void ReportDone(const QString& path, const QString& problem); // problem empty: written

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyFilter();
    // Reads the rows after afterId; false when the file could not be read.
    bool Read(qint64 afterId, QList<WriteEntry>& entries);
    void ShowOperators(const QList<WriteEntry>& known, const QList<WriteEntry>& added);
    HistoryModel::Filter CurrentFilter() const;
    void ShowCount();
    void AskAndSaveCsv();
    void AskAndSaveReport();

    HistoryWriter& writer_;
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    const ModelWitness& witness_;
    QString operator_;
    HistoryModel model_;
    QComboBox* cboChannel_;
    QComboBox* cboOperator_;
    QCheckBox* chkFrom_;
    QDateTimeEdit* dtFrom_;
    QCheckBox* chkTo_;
    QDateTimeEdit* dtTo_;
    QPushButton* cmdRefresh_;
    QPushButton* cmdCsv_;
    QPushButton* cmdReport_;
    QTableView* table_;
    QLabel* lblCount_;
    QString lastFault_;
    qint64 lastId_ = 0;
};
