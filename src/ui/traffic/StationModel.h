/*
 * Table model holding its own copy of the station figures, replaced whole by Show and read by the
 * view through the Qt overrides.
 */
#pragma once

#include "diagnostics/LineCounters.h"

#include <QAbstractTableModel>

#include <vector>

// The counters split by station, one row a station that was asked.
class StationModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // The values are the column indexes, so ColumnCount stays last. A new column needs a case in
    // both data and headerData, or it comes out blank.
    enum Column {
        Station,
        Requests,
        Good,
        NoReply,
        CheckErrors,
        Exceptions,
        MeanResponse,
        MaxResponse,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void Show(const StationTable& stations);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<std::pair<std::uint8_t, StationFigures>> rows_;
};
