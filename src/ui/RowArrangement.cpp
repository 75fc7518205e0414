/*
 * Turns a query's records into the rows a grid shows, sorted and optionally grouped. arrange sorts
 * the records into order_, builds the group tree over ranges of positions in it, and calls layout,
 * which flattens the tree into rows_. Opening or closing groups reruns just layout, while new data
 * or sort fields need arrange. An entry of rows_ is a position in order_ when it is 0 or more, and
 * -(g + 1) for the header of group g.
 */
#include "RowArrangement.h"

#include "data/Query.h"

#include <QSet>
#include <algorithm>

namespace ui {

// groupLevels_ stays as it was; arrange sets it right after.
void RowArrangement::clear()
{
    order_.clear();
    positionOf_.clear();
    groups_.clear();
    keys_.clear();
    rows_.clear();
    rowOf_.clear();
}

// Names a group by its values from the outermost level down, read from its first record, as its
// records compare equal on these levels. The mark after each value keeps "ab", "c" apart from "a",
// "bc".
QString RowArrangement::pathOf(const Group& group) const
{
    const int record = order_[size_t(group.begin)];
    QString path;
    for (int level = 0; level <= group.level; ++level) {
        path += keys_[size_t(level)]->signature(record);
        path += QChar(0x1F);
    }
    return path;
}

void RowArrangement::arrange(const data::Query& query, const std::vector<SortField>& fields, int groupLevels,
                             bool keepExpanded, SortKeyCache* cache)
{
    // The groups open so far, by their values (the rest start closed).
    QSet<QString> wasExpanded;
    // Must come before clear, because pathOf reads the old order and keys. With another number of
    // levels the old paths do not apply, so nothing is carried over.
    if (keepExpanded && groupLevels == groupLevels_)
        for (const Group& group : groups_)
            if (group.expanded)
                wasExpanded.insert(pathOf(group));

    clear();
    // Groups are made from the leading sort fields, so there cannot be more levels than fields.
    groupLevels_ = std::clamp(groupLevels, 0, int(fields.size()));
    keys_.reserve(fields.size());
    std::vector<const SortKeys*> keys;
    keys.reserve(fields.size());
    for (const SortField& f : fields) {
        // keys_ shares ownership of the sort keys; the plain pointers in keys are for sorting and
        // comparing here.
        keys_.push_back(cache ? cache->keys(query, f.field) : std::make_shared<SortKeys>(query, f.field));
        keys.push_back(keys_.back().get());
    }
    const int records = query.isActive() ? query.recordCount() : 0;
    // Without sort fields the rows follow the query's own order.
    if (keys.empty()) {
        order_.resize(size_t(records));
        for (int r = 0; r < records; ++r)
            order_[size_t(r)] = r;
    } else {
        order_ = sortRows(keys, fields);
    }
    // The inverse of order_: an order of 2, 0, 1 gives positions 1, 2, 0.
    positionOf_.resize(order_.size());
    for (size_t p = 0; p < order_.size(); ++p)
        positionOf_[size_t(order_[p])] = int(p);

    // Groups in the order they are shown: a new group opens at every level
    // from the first whose value changes between neighbouring positions.
    if (groupLevels_ > 0) {
        // Per level, the group still open and the last group under the current parent, or -1.
        std::vector<int> open(size_t(groupLevels_), -1);
        std::vector<int> lastSibling(size_t(groupLevels_), -1);
        for (int p = 0; p < records; ++p) {
            // With rows (A, x), (A, y), (B, y), the second opens a group at level 1 and the third
            // at levels 0 and 1, although y repeats. A row equal to the one before leaves first at
            // groupLevels_ and opens none.
            int first = 0;
            if (p > 0) {
                first = groupLevels_;
                for (int level = 0; level < groupLevels_; ++level)
                    if (keys[size_t(level)]->compare(order_[size_t(p - 1)], order_[size_t(p)]) != 0) {
                        first = level;
                        break;
                    }
            }
            for (int level = first; level < groupLevels_; ++level) {
                if (open[size_t(level)] >= 0)
                    groups_[size_t(open[size_t(level)])].end = p;
                const int g = int(groups_.size());
                Group group;
                group.level = level;
                group.begin = p;
                group.parent = level > 0 ? open[size_t(level - 1)] : -1;
                if (lastSibling[size_t(level)] >= 0)
                    groups_[size_t(lastSibling[size_t(level)])].nextSibling = g;
                else if (group.parent >= 0)
                    groups_[size_t(group.parent)].firstChild = g;
                groups_.push_back(group);
                open[size_t(level)] = g;
                lastSibling[size_t(level)] = g;
                // The next deeper group is the first child of this new one, not a sibling of one
                // under the previous parent.
                for (int deeper = level + 1; deeper < groupLevels_; ++deeper)
                    lastSibling[size_t(deeper)] = -1;
            }
        }
        // Groups still open after the last record end at the record count; end is exclusive.
        for (int g : open)
            if (g >= 0)
                groups_[size_t(g)].end = records;
        if (!wasExpanded.isEmpty())
            for (Group& group : groups_)
                group.expanded = wasExpanded.contains(pathOf(group));
    }
    layout();
}

void RowArrangement::emitGroup(int g)
{
    Group& group = groups_[size_t(g)];
    group.row = int(rows_.size());
    // The offset by one keeps group 0 (-1) apart from position 0.
    rows_.push_back(-(g + 1));
    if (!group.expanded)
        return;
    if (group.firstChild >= 0) {
        for (int child = group.firstChild; child >= 0; child = groups_[size_t(child)].nextSibling)
            emitGroup(child);
    } else {
        for (int p = group.begin; p < group.end; ++p)
            rows_.push_back(p);
    }
}

// Rebuilds the rows and each record's row from the expanded flags. Groups hidden under a closed
// one keep row -1.
void RowArrangement::layout()
{
    rows_.clear();
    for (Group& group : groups_)
        group.row = -1;
    if (groupLevels_ == 0) {
        rows_.resize(order_.size());
        for (size_t p = 0; p < order_.size(); ++p)
            rows_[p] = int(p);
    } else if (!groups_.empty()) {
        // Group 0 is the first outermost group, and the sibling links lead to the others.
        for (int g = 0; g >= 0; g = groups_[size_t(g)].nextSibling)
            emitGroup(g);
    }
    rowOf_.assign(order_.size(), -1);
    for (size_t row = 0; row < rows_.size(); ++row) {
        const int entry = rows_[row];
        if (entry >= 0) {
            rowOf_[size_t(order_[size_t(entry)])] = int(row);
            continue;
        }
        const Group& group = groups_[size_t(-entry - 1)];
        if (group.expanded)
            continue;
        // Records inside a closed group are found at its header's row.
        for (int p = group.begin; p < group.end; ++p)
            rowOf_[size_t(order_[size_t(p)])] = int(row);
    }
}

int RowArrangement::groupAt(int row) const
{
    return isGroupRow(row) ? -rows_[size_t(row)] - 1 : -1;
}

// A group header answers with the group's first record.
int RowArrangement::recordAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    const int entry = rows_[size_t(row)];
    const int position = entry >= 0 ? entry : groups_[size_t(-entry - 1)].begin;
    return order_[size_t(position)];
}

bool RowArrangement::holds(int row, int record) const
{
    if (row < 0 || row >= rowCount() || record < 0 || record >= recordCount())
        return false;
    const int entry = rows_[size_t(row)];
    if (entry >= 0)
        return order_[size_t(entry)] == record;
    const Group& group = groups_[size_t(-entry - 1)];
    const int position = positionOf_[size_t(record)];
    return position >= group.begin && position < group.end;
}

int RowArrangement::rowOf(int record) const
{
    return record >= 0 && record < recordCount() ? rowOf_[size_t(record)] : -1;
}

std::vector<int> RowArrangement::groupsOf(int record) const
{
    std::vector<int> holding;
    if (record < 0 || record >= recordCount() || groups_.empty())
        return holding;
    const int position = positionOf_[size_t(record)];
    // Skips siblings until one contains the position, then goes down into it, so the groups come
    // outermost first.
    int g = 0;
    while (g >= 0) {
        const Group& group = groups_[size_t(g)];
        if (position >= group.begin && position < group.end) {
            holding.push_back(g);
            g = group.firstChild;
        } else {
            g = group.nextSibling;
        }
    }
    return holding;
}

// Counts the rows below the header as if g were open. Two closed children give 2; opening the
// first, with 3 records, gives 5.
int RowArrangement::rowsUnder(int g) const
{
    const Group& group = groups_[size_t(g)];
    if (group.firstChild < 0)
        return group.end - group.begin;
    int rows = 0;
    for (int child = group.firstChild; child >= 0; child = groups_[size_t(child)].nextSibling)
        rows += 1 + (groups_[size_t(child)].expanded ? rowsUnder(child) : 0);
    return rows;
}

RowArrangement::Change RowArrangement::expansionChange(int g, bool expanded) const
{
    const Group& group = groups_.at(size_t(g));
    // A group whose own header is hidden changes no visible rows.
    if (group.expanded == expanded || group.row < 0)
        return {};
    return {group.row + 1, rowsUnder(g)};
}

RowArrangement::Change RowArrangement::setExpanded(int g, bool expanded)
{
    // Worked out before layout renumbers the rows. A hidden group still takes the new flag, but
    // the change returned is empty.
    const Change change = expansionChange(g, expanded);
    Group& group = groups_.at(size_t(g));
    if (group.expanded == expanded)
        return {};
    group.expanded = expanded;
    layout();
    return change;
}

void RowArrangement::setAllExpanded(bool expanded)
{
    for (Group& group : groups_)
        group.expanded = expanded;
    layout();
}

bool RowArrangement::isRevealed(int record) const
{
    for (int g : groupsOf(record))
        if (!groups_[size_t(g)].expanded)
            return false;
    return true;
}

bool RowArrangement::reveal(int record)
{
    bool changed = false;
    // Opens the closed groups around the record first, so layout runs once at most.
    for (int g : groupsOf(record)) {
        if (!groups_[size_t(g)].expanded) {
            groups_[size_t(g)].expanded = true;
            changed = true;
        }
    }
    if (changed)
        layout();
    return changed;
}

}   // namespace ui
