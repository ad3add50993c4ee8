#include "ui/traffic/TrafficModel.h"

#include "diagnostics/TrafficCsv.h"
#include "texts/DiagnosticsTexts.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>

#include <algorithm>

TrafficModel::TrafficModel(const TrafficRing& ring, QObject* parent)
    : QAbstractTableModel(parent), ring_(ring), first_(ring.First()), next_(ring.First())
{
}

int TrafficModel::Refresh()
{
    if (paused_)
        return 0;
    const std::uint64_t oldest = ring_.First();
    // The rows of frames that fell out of the ring since the last batch go first.
    DropRowsBefore(oldest);
    // Frames that fell out while paused or closed are gone: the rows go on
    // from the oldest the ring keeps.
    if (first_ == next_)
        first_ = next_ = std::max(next_, oldest);
    const std::uint64_t to = ring_.Next();
    if (to <= next_)
        return 0;
    const int firstRow = rowCount();
    const int added = static_cast<int>(to - next_);
    beginInsertRows({}, firstRow, firstRow + added - 1);
    next_ = to;
    endInsertRows();
    return added;
}

void TrafficModel::DropRowsBefore(std::uint64_t sequence)
{
    const std::uint64_t dropTo = std::min(std::max(first_, sequence), next_);
    if (dropTo <= first_)
        return;
    beginRemoveRows({}, 0, static_cast<int>(dropTo - first_) - 1);
    first_ = dropTo;
    endRemoveRows();
}

void TrafficModel::SetPaused(bool paused)
{
    if (paused == paused_)
        return;
    held_.clear();
    if (!paused) {
        held_.shrink_to_fit();
        paused_ = false;
        return;
    }
    // While paused the ring overwrites what the rows show: the rows keep their
    // own frames, the bytes shared with the ring. Rows whose frames the ring
    // no longer holds go first.
    std::uint64_t held = first_;
    while (held < next_ && !ring_.Holds(held))
        ++held;
    DropRowsBefore(held);
    held_.reserve(static_cast<std::size_t>(rowCount()));
    for (std::uint64_t s = first_; s < next_; ++s)
        held_.push_back(ring_.At(s));
    paused_ = true;
}

void TrafficModel::Clear()
{
    beginResetModel();
    held_.clear();
    first_ = next_ = ring_.Next();
    endResetModel();
}

bool TrafficModel::Gone(int row) const
{
    return !paused_ && !ring_.Holds(first_ + static_cast<std::uint64_t>(row));
}

const TrafficFrame& TrafficModel::Frame(int row) const
{
    static const TrafficFrame gone;
    if (paused_)
        return held_[static_cast<std::size_t>(row)];
    // A frame overwritten before the batch that drops its row shows as nothing.
    return Gone(row) ? gone : ring_.At(first_ + static_cast<std::uint64_t>(row));
}

const TrafficModel::Texts& TrafficModel::TextsOf(int row) const
{
    static const Texts none;
    if (Gone(row))
        return none;
    const std::uint64_t sequence = first_ + static_cast<std::uint64_t>(row);
    KeptRow& kept = kept_[static_cast<std::size_t>(sequence % KeptTexts)];
    if (kept.sequence != sequence) {
        const TrafficFrame& frame = Frame(row);
        kept.sequence = sequence;
        // The log shows the time of day; the date and the offset are in the copy and the saved file.
        kept.texts = {QDateTime::fromMSecsSinceEpoch(frame.wallMs).toString(QStringLiteral("HH:mm:ss.zzz")),
                      FrameDirection(frame), QString::number(frame.bytes.size()),
                      FrameBytes(frame), FrameVerdict(frame), FrameResponse(frame)};
    }
    return kept.texts;
}

QStringList TrafficModel::RowTexts(int row) const
{
    const Texts& texts = TextsOf(row);
    QStringList copied(texts.begin(), texts.end());
    if (!Gone(row))
        copied[Time] = FrameTime(Frame(row));
    return copied;
}

int TrafficModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(next_ - first_);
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
        return index.column() == Bytes ? QVariant(TextsOf(index.row())[Bytes]) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    const auto column = static_cast<std::size_t>(index.column());
    if (column >= ColumnCount)
        return {};
    return TextsOf(index.row())[column];
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    using namespace DiagnosticsTexts;
    switch (section) {
    case Time:
        return ColumnTime();
    case Dir:
        return ColumnDirection();
    case Length:
        return ColumnLength();
    case Bytes:
        return ColumnBytes();
    case VerdictColumn:
        return ColumnVerdict();
    case Response:
        return ColumnResponse();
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
