/*
 * Turns the counters of each station into table cells. Show copies the given table into rows_, and
 * data makes its texts from that copy at every request, so a view sees new figures only after the
 * next Show.
 */
#include "ui/traffic/StationModel.h"

#include "diagnostics/TrafficCsv.h"
#include "texts/DiagnosticsTexts.h"

void StationModel::Show(const StationTable& stations)
{
    // An equal count is taken as the same stations. The rows are replaced whole and the signal
    // spans the station column too, so a view stays right even if a station differs, and it keeps
    // its selection.
    if (stations.size() == rows_.size()) {
        // Same stations: only the figures change.
        rows_.assign(stations.begin(), stations.end());
        // With no rows the last index would be row -1, which is not valid.
        if (!rows_.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        return;
    }
    // A new row count has to change between these two calls, or views go on with stale indexes;
    // the reset also drops their selection.
    beginResetModel();
    rows_.assign(stations.begin(), stations.end());
    endResetModel();
}

int StationModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StationModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StationModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const auto& [station, figures] = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case Station:
        // The std::uint8_t goes into the variant as an int, so station 17 reads "17" and not a
        // character.
        return station;
    case Requests:
        return QString::number(figures.requests);
    case Good:
        return QString::number(figures.good);
    case NoReply:
        return QString::number(figures.noReply);
    case CheckErrors:
        return QString::number(figures.checkErrors);
    case Exceptions:
        return QString::number(figures.exceptions);
    case MeanResponse: {
        const std::optional<double> mean = figures.MeanResponseMicros();
        // A mean of 12345 microseconds shows as 12.3; without a mean the cell has a dash, not a
        // zero.
        return mean ? QString::number(*mean / 1000.0, 'f', 1) : QStringLiteral("-");
    }
    case MaxResponse: {
        const std::optional<std::int64_t> max = figures.MaxResponseMicros();
        return max ? Milliseconds(*max) : QStringLiteral("-");
    }
    default:
        return {};
    }
}

QVariant StationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    using namespace DiagnosticsTexts;
    switch (section) {
    case Station:
        return ColumnStation();
    case Requests:
        return ColumnRequests();
    case Good:
        return ColumnGood();
    case NoReply:
        return ColumnNoReply();
    case CheckErrors:
        return ColumnCheckErrors();
    case Exceptions:
        return ColumnExceptions();
    case MeanResponse:
        return ColumnMeanResponse();
    case MaxResponse:
        return ColumnMaxResponse();
    default:
        return {};
    }
}
