#include "ui/traffic/TrafficModel.h"

#include "diagnostics/TrafficCsv.h"
#include "texts/DiagnosticsTexts.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

TrafficModel::TrafficModel(const TrafficRing& ring, QObject* parent)
    : QAbstractTableModel(parent), ring_(ring), next_(ring.First())
{
}

int TrafficModel::Refresh()
{
    if (paused_)
        return 0;
    // Frames that fell out of the ring while paused or closed are gone.
    const std::uint64_t from = std::max(next_, ring_.First());
    const std::uint64_t to = ring_.Next();
    next_ = to;
    if (from >= to)
        return 0;
    // The ring holds at most its capacity, so the new frames always fit and
    // only old rows make room: first in one batch, then the new ones in another.
    const std::size_t added = static_cast<std::size_t>(to - from);
    const std::size_t total = rows_.size() + added;
    const std::size_t dropped = total > ring_.Capacity() ? total - ring_.Capacity() : 0;
    if (dropped > 0) {
        beginRemoveRows({}, 0, static_cast<int>(dropped) - 1);
        rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(dropped));
        endRemoveRows();
    }
    const int firstRow = static_cast<int>(rows_.size());
    beginInsertRows({}, firstRow, firstRow + static_cast<int>(added) - 1);
    for (std::uint64_t s = from; s < to; ++s)
        rows_.push_back(Show(ring_.At(s)));
    endInsertRows();
    return static_cast<int>(added);
}

void TrafficModel::Clear()
{
    beginResetModel();
    rows_.clear();
    next_ = ring_.Next();
    endResetModel();
}

TrafficModel::Shown TrafficModel::Show(const TrafficFrame& frame)
{
    return {frame,
            {FrameTime(frame), FrameDirection(frame), QString::number(frame.bytes.size()), FrameBytes(frame),
             FrameVerdict(frame), FrameResponse(frame)}};
}

QStringList TrafficModel::RowTexts(int row) const
{
    const auto& texts = Row(row).texts;
    return QStringList(texts.begin(), texts.end());
}

int TrafficModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TrafficModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TrafficModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TrafficFrame& frame = Frame(index.row());
    switch (role) {
    case FaultRole:
        return frame.IsFault();
    case Qt::ForegroundRole:
        return frame.IsFault() ? QVariant(QBrush(QColor(192, 0, 0))) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == Length || index.column() == Response
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant();
    case Qt::ToolTipRole: // a long frame does not fit its cell
        return index.column() == Bytes ? QVariant(Row(index.row()).texts[Bytes]) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    const auto column = static_cast<std::size_t>(index.column());
    if (column >= ColumnCount)
        return {};
    // The date is in the saved file; the log shows the time of day.
    return column == Time ? Row(index.row()).texts[column].mid(11) : Row(index.row()).texts[column];
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    using namespace DiagnosticsTexts;
    switch (section) {
    case Time:
        return ColumnTime;
    case Dir:
        return ColumnDirection;
    case Length:
        return ColumnLength;
    case Bytes:
        return ColumnBytes;
    case VerdictColumn:
        return ColumnVerdict;
    case Response:
        return ColumnResponse;
    default:
        return {};
    }
}

void FaultFilter::SetFaultsOnly(bool faultsOnly)
{
    faultsOnly_ = faultsOnly;
    invalidateFilter();
}

bool FaultFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (!faultsOnly_)
        return true;
    return sourceModel()->index(sourceRow, 0, sourceParent).data(TrafficModel::FaultRole).toBool();
}
