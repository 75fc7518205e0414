#pragma once
// The rows a grid shows when it sorts or groups: the dataset's rows in the
// order of some fields (see RowOrder.h), the first fields also grouping
// them. Each group is a row of its own ahead of its members; a collapsed
// group hides them. Pure bookkeeping over row numbers: no widgets, and the
// dataset is read only by arrange().
//
// Three numberings meet here:
//   record    a dataset row (Query::recNo)
//   position  a place in the sorted order (order()[position] is a record)
//   row       a row the grid shows: a group row or a record's row
//
//   arrangement.arrange(query, {{productField}, {dateField, true}}, 1);
//   // grouped by product (collapsed), each group's records newest first
//   arrangement.setExpanded(0, true);    // rows 1.. now show group 0's records
//
// A record always has a row that stands for it (rowOf): its own row, or the
// row of its outermost collapsed group. A group row stands for the records
// it holds (holds), and for the first of them when it must name one
// (recordAt).

#include "RowOrder.h"

#include <QString>
#include <vector>

namespace data {
class Query;
}

namespace ui {

class RowArrangement {
public:
    struct Group {
        int level = 0;   // 0 for the first grouping field
        int begin = 0;   // its records: positions [begin, end)
        int end = 0;
        int parent = -1;       // the group one level up, or -1
        int firstChild = -1;   // the first group one level down, or -1
        int nextSibling = -1;
        bool expanded = false;
        int row = -1;   // the row showing it; -1 while an outer group is collapsed
    };

    // Orders the dataset's rows by the fields; the first groupLevels of them
    // group the rows too. Groups start collapsed; with keepExpanded, a group
    // whose values match a group of the previous arrangement (grouped by the
    // same fields) takes over its expanded state. The fields' keys come from
    // the cache when one is given (read into it when missing).
    void arrange(const data::Query& query, const std::vector<SortField>& fields, int groupLevels, bool keepExpanded,
                 SortKeyCache* cache = nullptr);
    // No rows at all.
    void clear();

    int rowCount() const { return int(rows_.size()); }
    int recordCount() const { return int(order_.size()); }
    int groupLevels() const { return groupLevels_; }
    const std::vector<int>& order() const { return order_; }

    bool isGroupRow(int row) const { return row >= 0 && row < rowCount() && rows_[size_t(row)] < 0; }
    // The group a row shows, or -1 for a record's row (or no row).
    int groupAt(int row) const;
    // A record's row: its record; a group row: its first record; else -1.
    int recordAt(int row) const;
    // Whether the row stands for the record (is its row, or a group holding it).
    bool holds(int row, int record) const;
    // The row that stands for a record, or -1 for no such record.
    int rowOf(int record) const;

    int groupCount() const { return int(groups_.size()); }
    const Group& group(int index) const { return groups_.at(size_t(index)); }
    // Every group holding the record, outermost first.
    std::vector<int> groupsOf(int record) const;

    // Rows that appear (expanding) or disappear (collapsing): count rows
    // from first on. Nothing changes on screen (count 0) while the group
    // itself is hidden or already in that state.
    struct Change {
        int first = -1;
        int count = 0;
    };
    Change setExpanded(int group, bool expanded);
    // What setExpanded would change, without changing anything.
    Change expansionChange(int group, bool expanded) const;
    void setAllExpanded(bool expanded);
    // Expands every group holding the record; true when one was collapsed.
    bool reveal(int record);
    // Whether every group holding the record is expanded.
    bool isRevealed(int record) const;

private:
    void layout();
    void emitGroup(int group);
    // The rows shown under a group while it is expanded.
    int rowsUnder(int group) const;
    // A group's values, to recognise it in the next arrangement.
    QString pathOf(const Group& group) const;

    std::vector<int> order_;                              // position -> record
    std::vector<int> positionOf_;                         // record -> position
    std::vector<Group> groups_;                           // in the order they are shown
    std::vector<std::shared_ptr<const SortKeys>> keys_;   // the keys the rows were ordered by
    std::vector<int> rows_;                               // row -> position (>= 0) or -(group + 1)
    std::vector<int> rowOf_;                              // record -> row standing for it
    int groupLevels_ = 0;
};

}   // namespace ui
