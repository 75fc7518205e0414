/*
 * Puts a layer of row numbers between the source model and the views: unarranged, a row is the
 * source's row of that number; arranged, RowArrangement maps rows to records and adds the group
 * rows. Source signals enter through connectSource and are either passed on or answered by
 * rebuild, which orders everything anew. Rebuild sends no signals itself, so its callers wrap it
 * in a reset or a layout change and then emit rowsArranged. Columns have the same numbers on both
 * sides.
 */
#include "GridRowModel.h"

#include "data/Field.h"
#include "data/NumberFormat.h"
#include "data/Query.h"

#include <algorithm>

namespace ui {

// Starts unarranged, so the source's rows show as they come until arrange is given a level.
GridRowModel::GridRowModel(DataTableModel& source, QObject* parent) : QAbstractTableModel(parent), source_(source)
{
    connectSource();
}

GridRowModel::~GridRowModel() = default;

// The "about to" and "done" signals of a change are answered as a pair, and both halves test
// arranged_. It must therefore not change between them, or a begin call would be closed by the
// wrong end call.
void GridRowModel::connectSource()
{
    // Rows: passed on one by one as they come; arranged, the rows are
    // ordered again once the source has changed.
    connect(&source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) {
        keys_.clear();
        // Arranged, the source's row numbers say nothing about where the rows will show: a record
        // inserted at 5 may land anywhere or inside a collapsed group. The whole model is reset
        // instead.
        if (arranged_)
            sourceRowsChanging();
        else
            beginInsertRows({}, first, last);
    });
    connect(&source_, &QAbstractItemModel::rowsInserted, this, [this] {
        // True marks an insertion, after which the dataset's current record is revealed; a removal
        // passes false and reveals nothing.
        if (arranged_)
            sourceRowsChanged(true);
        else
            endInsertRows();
    });
    connect(&source_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        keys_.clear();
        if (arranged_)
            sourceRowsChanging();
        else
            beginRemoveRows({}, first, last);
    });
    connect(&source_, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (arranged_)
            sourceRowsChanged(false);
        else
            endRemoveRows();
    });
    connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { sourceRowsChanging(); });
    connect(&source_, &QAbstractItemModel::modelReset, this, [this] { sourceRowsChanged(false); });
    connect(&source_, &DataTableModel::rowStored, this, [this](int record) {
        keys_.clear();
        // Unarranged, a stored record keeps its place. During a reset sourceRowsChanged will
        // rebuild anyway, and a second reset must not begin inside the first.
        if (!arranged_ || resetting_)
            return;
        beginResetModel();
        rebuild(true, record);
        endResetModel();
        Q_EMIT rowsArranged();
    });
    connect(&source_, &QAbstractItemModel::dataChanged, this, &GridRowModel::sourceDataChanged);

    // Columns pass through as they are.
    connect(&source_, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        Q_EMIT headerDataChanged(o, first, last);
        if (arranged_ && !resetting_) {
            // A column may now show another field: order by it.
            beginResetModel();
            rebuild(true);
            endResetModel();
            Q_EMIT rowsArranged();
        }
    });
    connect(&source_, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertColumns({}, first, last); });
    connect(&source_, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(&source_, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveColumns({}, first, last); });
    connect(&source_, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
}

// Opens a reset that sourceRowsChanged closes. Until then resetting_ keeps the other handlers from
// starting a reset of their own or reporting cells by row numbers that no longer hold.
void GridRowModel::sourceRowsChanging()
{
    keys_.clear();
    resetting_ = true;
    beginResetModel();
}

void GridRowModel::sourceRowsChanged(bool inserted)
{
    if (arranged_) {
        const data::Query* q = source_.dataSet();
        // Done before the reset ends, because the views read the rows again as soon as it does.
        // The current record number is used only for an insertion in an active dataset; -1 reveals
        // nothing.
        rebuild(true, inserted && q && q->isActive() ? q->recNo() : -1);
    }
    resetting_ = false;
    endResetModel();
    // Comes after the reset, when rows can be looked up by their new numbers.
    if (arranged_)
        Q_EMIT rowsArranged();
}

// Reports changed cells without moving any row, even if a sorted column changed: the new order
// waits until the record is stored. The cached keys are dropped in every case, as they may hold
// the old value.
void GridRowModel::sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                     const QList<int>& roles)
{
    keys_.clear();
    if (resetting_)
        return;
    if (!arranged_) {
        Q_EMIT dataChanged(index(topLeft.row(), topLeft.column()), index(bottomRight.row(), bottomRight.column()),
                           roles);
        return;
    }
    // Neighbouring records may be scattered once arranged, so a change of several is reported for
    // all rows, limited to the columns concerned. With no rows there is no valid index to report.
    if (topLeft.row() != bottomRight.row()) {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, topLeft.column()), index(rowCount() - 1, bottomRight.column()), roles);
        return;
    }
    // If record 12 shows at row 3, the change of source row 12 goes out for row 3. A record that
    // no row stands for is not reported.
    const int row = arrangement_.rowOf(topLeft.row());
    if (row >= 0)
        Q_EMIT dataChanged(index(row, topLeft.column()), index(row, bottomRight.column()), roles);
}

// --- arranging ------------------------------------------------------------------

void GridRowModel::arrange(const std::vector<Level>& groups, const std::vector<Level>& sorts)
{
    // Compares the grouping by columns and their order, leaving out the direction: turning column
    // 2 from ascending to descending keeps the groups' expanded state, while going from columns 2,
    // 4 to 4, 2 does not.
    const auto columnsOf = [](const std::vector<Level>& levels) {
        std::vector<int> columns;
        for (const Level& l : levels)
            columns.push_back(l.column);
        return columns;
    };
    const bool sameGroups = columnsOf(groups) == columnsOf(groups_);
    groups_ = groups;
    sorts_ = sorts;
    // The rows change places (and group rows come or go) but stay the same
    // records: the views keep their current and selected rows through the
    // persistent indexes, each moved to the row that stands for its record
    // now, rather than being reset. The columns stay as they are, which the
    // hint tells the views (the column header then keeps its sections and
    // its measured size instead of saving and measuring them again).
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read only after the signal above, since views may make persistent indexes in answer to it.
    // The records must be looked up before arranged_ and the arrangement change, as the row
    // numbers are still the old ones.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> records;
    records.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        records.push_back(recordAt(index.row()));
    arranged_ = !groups_.empty() || !sorts_.empty();
    if (arranged_) {
        rebuild(sameGroups);
    } else {
        arrangement_.clear();
        groupColumns_.clear();
    }
    // Example: an index on row 5 held record 12; if record 12 is now at row 2, the index moves to
    // row 2 in the same column. A record without a row leaves an invalid index.
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = rowOf(records[size_t(i)]);
        after.append(row >= 0 ? index(row, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    Q_EMIT rowsArranged();
}

// Makes one list of sort fields, the grouping ones first, and tells the arrangement how many of
// them form groups. Call it only inside a reset or layout change, as the row count may change
// without notice.
void GridRowModel::rebuild(bool keepExpanded, int reveal)
{
    std::vector<SortField> fields;
    std::vector<int> grouped;
    // A column without a field is left out of both lists, so the count of grouping columns always
    // matches the leading sort fields.
    for (const Level& l : groups_)
        if (const data::Field* f = source_.field(l.column)) {
            fields.push_back({f->index(), l.descending});
            grouped.push_back(l.column);
        }
    // A column that already groups is not sorted by again. Grouping by 3 with sorts on 3 and 1
    // gives the fields of 3 and 1, in the direction set for the group.
    for (const Level& l : sorts_) {
        const data::Field* f = source_.field(l.column);
        if (f && std::find(grouped.begin(), grouped.end(), l.column) == grouped.end())
            fields.push_back({f->index(), l.descending});
    }
    const data::Query* q = source_.dataSet();
    // The expanded state belongs to the grouping in force. It is given up when the columns differ,
    // including when one fell out because it has no field.
    if (grouped != groupColumns_)
        keepExpanded = false;
    groupColumns_ = grouped;
    // Without an active dataset there are no records to order, so the model shows no rows.
    if (!q || !q->isActive()) {
        arrangement_.clear();
        return;
    }
    // The key cache goes along so that a new order over unchanged values need not read the columns
    // again.
    arrangement_.arrange(*q, fields, int(grouped.size()), keepExpanded, &keys_);
    if (reveal >= 0)
        arrangement_.reveal(reveal);
}

// --- rows and groups ---------------------------------------------------------------

int GridRowModel::recordAt(int row) const
{
    // For a group row this gives the group's first record, so a result of 0 or more does not mean
    // the row is a record's own; isGroupRow tells them apart.
    if (arranged_)
        return arrangement_.recordAt(row);
    return row >= 0 && row < rowCount() ? row : -1;
}

bool GridRowModel::holds(int row, int record) const
{
    if (arranged_)
        return arrangement_.holds(row, record);
    return row >= 0 && row == record && row < rowCount();
}

int GridRowModel::rowOf(int record) const
{
    if (arranged_)
        return arrangement_.rowOf(record);
    return record >= 0 && record < rowCount() ? record : -1;
}

int GridRowModel::groupLevel(int row) const
{
    // groupAt gives a group's number in the arrangement, not a row, and a negative one for a
    // record's row. The other group queries below use the same test.
    const int g = arranged_ ? arrangement_.groupAt(row) : -1;
    return g < 0 ? -1 : arrangement_.group(g).level;
}

bool GridRowModel::isExpanded(int row) const
{
    const int g = arranged_ ? arrangement_.groupAt(row) : -1;
    return g >= 0 && arrangement_.group(g).expanded;
}

int GridRowModel::groupRecordCount(int row) const
{
    const int g = arranged_ ? arrangement_.groupAt(row) : -1;
    // The end is exclusive: a group from 4 to 9 has 5 records.
    return g < 0 ? 0 : arrangement_.group(g).end - arrangement_.group(g).begin;
}

QString GridRowModel::groupText(int row) const
{
    const int level = groupLevel(row);
    if (level < 0 || level >= int(groupColumns_.size()))
        return {};
    // The value comes from the group's first record, through the source's display text. All three
    // parts go into one arg call, which fills them in a single pass: a "%1" inside a caption or
    // value stays as it is. Caption City, value Porto and 3 records give "City: Porto (3)".
    const int column = groupColumns_[size_t(level)];
    return QStringLiteral("%1: %2 (%3)")
        .arg(source_.headerData(column, Qt::Horizontal).toString(), source_.displayText(recordAt(row), column),
             data::formatFloat(QStringLiteral(",0"), groupRecordCount(row)));
}

int GridRowModel::parentRow(int row) const
{
    const int g = arranged_ ? arrangement_.groupAt(row) : -1;
    if (g < 0)
        return -1;
    // The parent is a group number and has to be turned into that group's row. Record rows and
    // outermost groups both give -1.
    const int parent = arrangement_.group(g).parent;
    return parent < 0 ? -1 : arrangement_.group(parent).row;
}

void GridRowModel::setExpanded(int row, bool expanded)
{
    const int g = arranged_ ? arrangement_.groupAt(row) : -1;
    if (g < 0 || arrangement_.group(g).expanded == expanded)
        return;
    // The views hear of the rows that come or go before they do.
    const RowArrangement::Change change = arrangement_.expansionChange(g, expanded);
    // The range is worked out while the old state still holds, then announced, and only then
    // applied, as Qt requires. A first row of 4 and a count of 3 make the last row 6. With a count
    // of 0 no rows are announced, since an empty range is not allowed.
    const int last = change.first + change.count - 1;
    if (change.count > 0) {
        if (expanded)
            beginInsertRows({}, change.first, last);
        else
            beginRemoveRows({}, change.first, last);
    }
    arrangement_.setExpanded(g, expanded);
    if (change.count > 0) {
        if (expanded)
            endInsertRows();
        else
            endRemoveRows();
    }
    // The group's own row stays but its expanded state has changed, so it is reported to be drawn
    // again, even when no rows came or went.
    Q_EMIT dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void GridRowModel::setAllExpanded(bool expanded)
{
    // Rows that are sorted but not grouped have nothing to expand, so the views are spared a
    // reset.
    if (!arranged_ || arrangement_.groupCount() == 0)
        return;
    beginResetModel();
    arrangement_.setAllExpanded(expanded);
    endResetModel();
    Q_EMIT rowsArranged();
}

// Opens groups through a reset, since several levels may have to open at once. A record already
// revealed returns early, which keeps the views' state in the common case.
void GridRowModel::reveal(int record)
{
    if (!arranged_ || arrangement_.isRevealed(record))
        return;
    beginResetModel();
    arrangement_.reveal(record);
    endResetModel();
    Q_EMIT rowsArranged();
}

// --- the model ----------------------------------------------------------------------

int GridRowModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell, so a valid parent gives none.
    if (parent.isValid())
        return 0;
    return arranged_ ? arrangement_.rowCount() : source_.rowCount();
}

int GridRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : source_.columnCount();
}

// On a group row this leads to a real record, the group's first. Callers that read or write cells
// must therefore deal with group rows beforehand.
QModelIndex GridRowModel::sourceIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const int record = arranged_ ? arrangement_.recordAt(index.row()) : index.row();
    return source_.index(record, index.column());
}

QVariant GridRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool group = isGroupRow(index.row());
    switch (role) {
    case GroupRole:
        return group;
    case RecordRole:
        // A group row gives no record here, although recordAt would name its first one, so a
        // caller cannot take it for that record.
        return group ? QVariant() : QVariant(recordAt(index.row()));
    default:
        break;
    }
    // Group rows answer with the same text in every column and nothing for other roles, which
    // keeps the first record's alignment, colours or edit value from showing through.
    if (group)
        return role == Qt::DisplayRole ? QVariant(groupText(index.row())) : QVariant();
    return source_.data(sourceIndex(index), role);
}

QVariant GridRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal)
        return source_.headerData(section, orientation, role);
    // Row headers are numbered by this model, since the source's numbers would not match arranged
    // rows.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridRowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Selectable but not editable: a group row has no cell of its own to edit.
    if (isGroupRow(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return source_.flags(sourceIndex(index));
}

bool GridRowModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Without the test for group rows, the value would be written to the group's first record, as
    // that is where sourceIndex leads.
    if (!index.isValid() || isGroupRow(index.row()))
        return false;
    return source_.setData(sourceIndex(index), value, role);
}

}   // namespace ui
