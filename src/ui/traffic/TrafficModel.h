#pragma once

#include "diagnostics/TrafficRing.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <array>
#include <cstdint>
#include <vector>

// The rows of the traffic log: a run of the ring's frames, read in place and
// taken in batches. A row's texts are made when it is first drawn, and only
// for the rows drawn lately. A paused log keeps the frames it shows while the
// ring goes on recording.
class TrafficModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Time, Dir, Length, Bytes, VerdictColumn, Response, ColumnCount };
    static constexpr int FaultRole = Qt::UserRole;
    // Rows whose texts are kept: more than a screen of them, so that a repaint
    // of the rows in view makes texts only for the rows new in a batch.
    static constexpr std::size_t KeptTexts = 256;

    explicit TrafficModel(const TrafficRing& ring, QObject* parent = nullptr);

    // Takes what the ring holds beyond the last batch, unless paused, and
    // drops the rows older than what the ring keeps. Returns the rows added.
    int Refresh();
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    // Empties the rows; the next batch starts with the frames still to come.
    void Clear();

    const TrafficFrame& Frame(int row) const;
    QStringList RowTexts(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    using Texts = std::array<QString, ColumnCount>;
    // The texts of one row, found by the frame's sequence number.
    struct KeptRow {
        std::uint64_t sequence = UINT64_MAX;
        Texts texts;
    };
    void DropRowsBefore(std::uint64_t sequence);
    // Whether the ring has overwritten the frame of a row not yet dropped.
    bool Gone(int row) const;
    const Texts& TextsOf(int row) const;

    const TrafficRing& ring_;
    std::uint64_t first_ = 0; // the ring's sequence number of row 0
    std::uint64_t next_ = 0;  // the ring's sequence number of the next frame to take
    bool paused_ = false;
    std::vector<TrafficFrame> held_; // while paused: the frames shown, one a row
    mutable std::array<KeptRow, KeptTexts> kept_; // a row's texts in the slot of its sequence number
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
