#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

// The rows of the node list: an id and the two coordinates per node, in the
// order they were added, never removed. A model rather than a list widget so
// that a network of 100,000 nodes stays quick to fill and to scroll.
class NodeListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int ColumnCount = 3;

    using QAbstractTableModel::QAbstractTableModel;

    void AppendRow(const QString& id, const QString& x, const QString& y);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<std::array<QString, ColumnCount>> rows_;
};
