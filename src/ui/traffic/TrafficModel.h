#pragma once

#include "diagnostics/TrafficRing.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <array>
#include <cstdint>
#include <deque>

// The rows of the traffic log: copies of the ring's frames, taken in batches.
// The copies share their bytes with the ring, and a paused log keeps what it
// shows while the ring goes on recording.
class TrafficModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Time, Dir, Length, Bytes, VerdictColumn, Response, ColumnCount };
    static constexpr int FaultRole = Qt::UserRole;

    explicit TrafficModel(const TrafficRing& ring, QObject* parent = nullptr);

    // Takes what the ring holds beyond the last batch, unless paused, and
    // drops the oldest rows beyond the ring's capacity. Returns the rows added.
    int Refresh();
    void SetPaused(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    // Empties the rows; the next batch starts with the frames still to come.
    void Clear();

    const TrafficFrame& Frame(int row) const { return Row(row).frame; }
    QStringList RowTexts(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // A frame with the texts of its cells, made once when it comes in: a
    // repaint then only looks them up.
    struct Shown {
        TrafficFrame frame;
        std::array<QString, ColumnCount> texts;
    };
    static Shown Show(const TrafficFrame& frame);
    const Shown& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }

    const TrafficRing& ring_;
    std::deque<Shown> rows_;
    std::uint64_t next_ = 0; // the ring's sequence number of the next frame to take
    bool paused_ = false;
};

// Only the faults, when asked to.
class FaultFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetFaultsOnly(bool faultsOnly);
    bool FaultsOnly() const { return faultsOnly_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool faultsOnly_ = false;
};
