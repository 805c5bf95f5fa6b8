/*
 * Keeps the cells of all rows in one text buffer with an index of where each cell ends. Queued
 * rows go into the same buffer, but rowCount leaves them out until PublishQueued announces them to
 * the views. Cells are written row by row, id, x, y, and data() relies on that order to find them.
 */
#include "app/NodeListModel.h"

namespace {
const std::array<QString, NodeListModel::ColumnCount> Headers{QStringLiteral("ID"), QStringLiteral("X"), QStringLiteral("Y")};
}  // namespace

void NodeListModel::AppendRow(const QString& id, const QString& x, const QString& y)
{
    QueueRow(id, x, y);
    PublishQueued();
}

void NodeListModel::QueueRow(const QString& id, const QString& x, const QString& y)
{
    for (const QString* cell : {&id, &x, &y}) {
        text_ += *cell;
        ends_.push_back(text_.size());
    }
}

void NodeListModel::PublishQueued()
{
    // With nothing queued, the range below would end before it starts, which beginInsertRows does
    // not accept.
    if (published_ == Rows())
        return;
    // Both ends are inclusive: with 5 rows published and 8 held, rows 5 to 7 are inserted.
    beginInsertRows({}, static_cast<int>(published_), static_cast<int>(Rows() - 1));
    published_ = Rows();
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
    // Row 2, column 1 is cell 7, which runs from ends_[7] to ends_[8]; the leading 0 in ends_ lets
    // cell 0 follow the same rule.
    const std::size_t cell = static_cast<std::size_t>(index.row()) * ColumnCount + static_cast<std::size_t>(index.column());
    return text_.mid(ends_[cell], ends_[cell + 1] - ends_[cell]);
}

QVariant NodeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return Headers[static_cast<std::size_t>(section)];
}
