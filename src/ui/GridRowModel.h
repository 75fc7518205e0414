#pragma once
// The rows of a GridTableView: a DataTableModel's rows as they come (the
// dataset's order), or sorted and grouped by columns (see
// RowArrangement.h), with a group row ahead of each group's records.
//
// As they come, every row is the dataset's row of the same number and the
// source's changes pass through one by one (an edit never resets the view).
// Arranged, the rows are ordered again whenever the dataset's rows change
// (opened, inserted, removed, posted or cancelled: rowsArranged follows),
// never while a field is being typed; groups keep their expanded state by
// their values, and the record just inserted or stored is revealed
// (its groups expanded).
//
// Cells of a record's row are the source's cells; RecordRole gives the
// dataset row behind a row and GroupRole whether it is a group row, whose
// DisplayRole is its text: "Caption: value (count)".
//
// Ownership: a child of its view; it observes its source, which must
// outlive it.

#include "DataTableModel.h"
#include "RowArrangement.h"

#include <QAbstractTableModel>
#include <vector>

namespace ui {

class GridRowModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role { GroupRole = Qt::UserRole + 1, RecordRole };
    // A column of the source and its direction.
    struct Level {
        int column = -1;
        bool descending = false;
        friend bool operator==(const Level&, const Level&) = default;
    };

    GridRowModel(DataTableModel& source, QObject* parent);
    ~GridRowModel() override;

    DataTableModel& source() const { return source_; }

    // Groups by the first columns (outermost first) and orders each group's
    // records by the others; nothing at all shows the dataset's order. A
    // grouping by other columns than before starts with every group
    // collapsed. Columns the dataset lacks are left out. The views hear of
    // it as a change of layout, their current and selected rows following
    // their records.
    void arrange(const std::vector<Level>& groups, const std::vector<Level>& sorts);
    bool isArranged() const { return arranged_; }
    // The columns the rows are grouped by, outermost first.
    const std::vector<int>& groupColumns() const { return groupColumns_; }

    // The dataset row behind a row: a record's own, a group's first; -1.
    int recordAt(int row) const;
    bool isGroupRow(int row) const { return arranged_ && arrangement_.isGroupRow(row); }
    // Whether the row stands for the dataset row (see RowArrangement.h).
    bool holds(int row, int record) const;
    // The row that stands for a dataset row, or -1.
    int rowOf(int record) const;

    // Group rows: their level (0 outermost), state, records and text.
    int groupLevel(int row) const;
    bool isExpanded(int row) const;
    int groupRecordCount(int row) const;
    QString groupText(int row) const;
    // The group row one level up, or -1.
    int parentRow(int row) const;
    void setExpanded(int row, bool expanded);
    void setAllExpanded(bool expanded);
    // Expands the groups holding a dataset row.
    void reveal(int record);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The rows were ordered or grouped anew (or groups opened or closed):
    // the view finds the dataset's current row again.
    void rowsArranged();

private:
    void connectSource();
    // Orders the rows again from the dataset; reveals a record when given.
    void rebuild(bool keepExpanded, int reveal = -1);
    void sourceRowsChanging();
    void sourceRowsChanged(bool insertedOrRemoved);
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    QModelIndex sourceIndex(const QModelIndex& index) const;

    DataTableModel& source_;
    RowArrangement arrangement_;
    // The columns' keys as last read: dropped on every change of the
    // source's rows or values, so that only a change costs a reading.
    SortKeyCache keys_;
    std::vector<Level> groups_;
    std::vector<Level> sorts_;
    std::vector<int> groupColumns_;   // the grouping levels in force
    bool arranged_ = false;
    bool resetting_ = false;   // between the source's begin and end of a change
};

}   // namespace ui
