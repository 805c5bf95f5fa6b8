#include "app/NodeListModel.h"

namespace {
const std::array<QString, NodeListModel::ColumnCount> Headers{QStringLiteral("ID"), QStringLiteral("X"), QStringLiteral("Y")};
}  // namespace

void NodeListModel::AppendRow(const QString& id, const QString& x, const QString& y)
{
    QueueRow(id, x, y);
    PublishQueued();
}

void NodeListModel::QueueRow(const QString& id, const QString& x, const QString& y) { rows_.push_back({id, x, y}); }

void NodeListModel::PublishQueued()
{
    if (published_ == rows_.size())
        return;
    beginInsertRows({}, static_cast<int>(published_), static_cast<int>(rows_.size() - 1));
    published_ = rows_.size();
    endInsertRows();
}

int NodeListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(published_);
}

int NodeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant NodeListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != Qt::DisplayRole)
        return {};
    return rows_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
}

QVariant NodeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return Headers[static_cast<std::size_t>(section)];
}
