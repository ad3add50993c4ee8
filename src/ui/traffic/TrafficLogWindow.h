#pragma once

#include "codec/Frames.h"
#include "ui/traffic/StationModel.h"
#include "ui/traffic/TrafficModel.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class LineMonitor;
class ExchangeGate;
class MessageBoxes;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

// The traffic log, a window of its own: one row per frame on the line, the
// last frames only. While it is shown it takes new frames in batches, so that
// an open log costs the poll nothing; closed, it costs nothing at all.
class TrafficLogWindow : public QWidget {
    Q_OBJECT

public:
    // A batch repaints every row in view, about a millisecond however few are
    // new: one every three seconds keeps an open log under half a millisecond
    // a poll with room to spare on a busy machine (at two it came out at the
    // limit).
    static constexpr int BatchMs = 3000;

    // The save dialog opens once no exchange runs (see ExchangeGate::WhenFree).
    TrafficLogWindow(LineMonitor& monitor, MessageBoxes& boxes, ExchangeGate& gate, QWidget* parent = nullptr);

    // Takes the frames that came since the last batch and the station figures.
    void Refresh();
    // Every row, in order, as UTF-8 CSV with its header. False with a message when it fails.
    bool SaveCsv(const QString& path);
    // The selected rows, tab-separated, one a line, as they are copied.
    QString SelectedRowsText() const;

    TrafficModel& Model() { return model_; }
    QTableView* Table() const { return table_; }
    QTableView* StationTable() const { return stationTable_; }
    QPushButton* PauseButton() const { return cmdPause_; }
    QPushButton* ClearButton() const { return cmdClear_; }
    QCheckBox* FaultsOnlyBox() const { return chkFaultsOnly_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Build();
    void Clear();
    void CopySelectedRows();
    void AskAndSave();
    void ShowRowCount();
    void ShowFaultsOnly(bool faultsOnly);
    void FitLongestFrame(int fromRow);

    LineMonitor& monitor_;
    MessageBoxes& boxes_;
    ExchangeGate& gate_;
    TrafficModel model_;
    FaultFilter filter_;
    StationModel stations_;
    QTimer batch_;
    QTableView* table_ = nullptr;
    QTableView* stationTable_ = nullptr;
    QPushButton* cmdPause_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QCheckBox* chkFaultsOnly_ = nullptr;
    QPushButton* cmdCopy_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdStations_ = nullptr;
    QLabel* lblRows_ = nullptr;
    // Bytes the frames column shows whole: at first a poll's reply of 16 registers.
    qsizetype longestFrame_ = ReadReplyLength(16);
};
