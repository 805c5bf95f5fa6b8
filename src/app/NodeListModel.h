#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstddef>
#include <vector>

// The rows of the node list: an id and the two coordinates per node, in the
// order they were added, never removed. A model rather than a list widget so
// that a network of 100,000 nodes stays quick to fill and to scroll.
//
// Rows may be queued and shown later, many at once: a tree view lays out all
// its rows again after every insertion at the top level, so one insertion per
// node of a large file would cost time in the square of its rows.
class NodeListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int ColumnCount = 3;

    using QAbstractTableModel::QAbstractTableModel;

    // Adds a row at once, after any queued ones.
    void AppendRow(const QString& id, const QString& x, const QString& y);
    // Keeps a row back until the next PublishQueued.
    void QueueRow(const QString& id, const QString& x, const QString& y);
    // Adds the queued rows, in the order they came, in one insertion.
    void PublishQueued();
    int QueuedRows() const { return static_cast<int>(Rows() - published_); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::size_t Rows() const { return (ends_.size() - 1) / ColumnCount; }

    // Every cell's text one after the other, the published rows first, then
    // the queued ones; cell k is text_[ends_[k] .. ends_[k + 1]). One buffer
    // instead of a string per cell: a million rows would otherwise cost three
    // million allocations and the memory they hold.
    QString text_;
    std::vector<qsizetype> ends_{0};
    std::size_t published_ = 0;
};
