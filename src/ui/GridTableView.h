#pragma once
// The table view of a grid: named columns bound to fields, the current row
// tied to the dataset's cursor (see DataTableView.h), whole rows selected,
// and the listed rows sorted and grouped by the user.
//
//   - Columns: addColumn(name, column, width) with a name the screen uses
//     ("PRODUTO", "grdAtivo"), the field, and optionally a caption, display
//     format, alignments, a check box or read-only. Without any addColumn
//     the view shows every field, named after it. A column's field can be
//     changed later through dataModel().setColumn.
//   - Visibility per column (setColumnVisible); columns added with
//     addColumn keep it, and their widths, across closing and reopening.
//   - Sorting: a click on a column header sorts the listed rows by that
//     column alone (a second click the other way round; Shift+click adds
//     the column to the order, Ctrl+click takes it out); each header's arrow
//     shows its column's order. setSortOrder / sortByColumn do the same from
//     code. The rows are sorted where they are, in memory: the dataset is
//     neither reread nor reordered (see RowOrder.h for how values compare).
//     A screen that orders its query itself sets onHeaderClick: a click then
//     runs it (through ui::guard) and the view leaves the rows and orders
//     alone; the screen shows the order in force with setSortOrder.
//   - Grouping: a header dragged onto the group panel above the headers (or
//     "Agrupar por este campo" of its menu) groups the rows by that column;
//     several columns nest, outermost first. A group row shows the caption,
//     the value and the number of rows ("Produto: 2003 - Alcatra (12)") and
//     opens and closes by its box, a double click, + and - (Right and Left),
//     or all at once (expandAllGroups; the group panel's menu). New groups
//     start closed.
//   - The current row stays the dataset's: sorting, grouping, opening and
//     closing never move the dataset; a group row stands for the records it
//     holds, and moving onto one moves the dataset to its first record
//     unless the current record is among them.
//   - The focused column (focusedColumn / setFocusedColumn).
//   - Read-only columns; other columns are edited as DataTableModel says.
//   - A footer line under the grid (setFooterVisible) with a text per column
//     that the screen sets, or a summary the user picks (see GridFooter.h).
//   - onCustomDrawCell: a drawing hook for every data cell (see
//     CellDelegate.h for when it runs and what it may change); row colours
//     follow the rows wherever they are sorted.
//   - The grid's own menus (a header's, the group panel's, a footer cell's)
//     and the group panel's hint are the pack's texts (PackTexts.h); a
//     header's menu also exports the rows as listed (GridExport.h).
//
// Rows: rowCount(), isGroupRow(row) and recordAt(row) tell what the grid
// shows; displayText(row, column) and the drawing hook count dataset rows.
//
// Ownership: a Qt widget (parent-owned) that owns its models, header, group
// panel, footer and delegate; the model observes the DataSource, which must
// outlive the view or be unbound first.

#include "CellDelegate.h"
#include "DataTableView.h"
#include "GridFooter.h"
#include "GridHeader.h"

#include <functional>
#include <vector>

class QMenu;

namespace ui {

class GridRowModel;
class GroupPanel;

class GridTableView : public DataTableView {
    Q_OBJECT

public:
    using SortOrder = GridSortOrder;
    using HeaderClick = std::function<void(GridTableView& view, int column)>;
    using CustomDrawCell = CellDelegate::Hook;

    explicit GridTableView(const QString& objectName, QWidget* parent = nullptr);
    ~GridTableView() override;

    // Adds a column at the end and returns its index; width in pixels (the
    // header's default when not positive).
    int addColumn(const QString& name, const DataTableModel::Column& column, int width = 0);
    int columnCount() const { return dataModel().columnCount(); }
    // The index of the column of that name (case-sensitive), or -1.
    int columnIndex(const QString& name) const;
    QString columnName(int column) const;
    QString columnCaption(int column) const;

    bool isColumnVisible(int column) const { return !isColumnHidden(column); }
    void setColumnVisible(int column, bool visible) { setColumnHidden(column, !visible); }
    bool isColumnReadOnly(int column) const { return dataModel().column(column).readOnly; }
    void setColumnReadOnly(int column, bool readOnly);

    // Sorting. A column's order; setSortOrder adds the column to the order
    // (after the others) or, with None, takes it out; a grouped column keeps
    // an order (None counts as Ascending). sortByColumn sorts by that column
    // alone (after the grouped ones). Throw std::out_of_range for a column
    // the view does not have.
    SortOrder sortOrder(int column) const;
    void setSortOrder(int column, SortOrder order);
    void sortByColumn(int column, SortOrder order);
    void clearSorting();
    // The columns that order the rows within their groups, first first.
    const std::vector<int>& sortedColumns() const { return sortColumns_; }

    // Grouping. The grouped columns, outermost first; groupByColumn puts a
    // column at a level (-1: innermost), moving it there if it is grouped.
    const std::vector<int>& groupedColumns() const { return groupColumns_; }
    int groupIndex(int column) const;
    void groupByColumn(int column, int level = -1);
    void ungroupColumn(int column);
    void clearGrouping();
    bool isGroupPanelVisible() const { return groupPanelVisible_; }
    void setGroupPanelVisible(bool visible);
    GroupPanel& groupPanel() const { return *groupPanel_; }

    // The rows shown: group rows and records' rows.
    int rowCount() const;
    bool isGroupRow(int row) const;
    // The dataset row of a record's row (a group row: its first record), -1.
    int recordAt(int row) const;
    // The row standing for a dataset row: its own, or its closed group's.
    int rowOfRecord(int record) const override;
    QString groupRowText(int row) const;
    int groupLevel(int row) const;
    bool isGroupExpanded(int row) const;
    void setGroupExpanded(int row, bool expanded);
    void expandAllGroups();
    void collapseAllGroups();
    GridRowModel& rowModel() const { return *rows_; }

    int focusedColumn() const { return currentColumn(); }
    void setFocusedColumn(int column) { setCurrentColumn(column); }

    bool isFooterVisible() const { return footerVisible_; }
    void setFooterVisible(bool visible);
    QString footerText(int column) const;
    void setFooterText(int column, const QString& text);
    void setFooterAlignment(int column, Qt::Alignment alignment);
    GridFooter::Summary footerSummary(int column) const;
    // format: the summary's own display format (see GridFooter.h).
    void setFooterSummary(int column, GridFooter::Summary summary, const QString& format = {});
    GridFooter& footer() const { return *footer_; }

    // The grid's own menus, built anew with the pack's texts each time
    // (a right click pops them up); the caller owns the menu.
    QMenu* headerMenu(int column);
    QMenu* groupPanelMenu(int item);
    QMenu* footerMenu(int column);

    HeaderClick onHeaderClick;
    CustomDrawCell onCustomDrawCell;

protected:
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    int recordOfRow(int row) const override;
    bool rowHolds(int row, int record) const override;

private:
    void headerClicked(int column, Qt::KeyboardModifiers modifiers);
    void headerDragged(int column, const QPoint& globalPos);
    void headerDropped(int column, const QPoint& globalPos);
    void rearrange();
    void showGroups();
    void popUp(QMenu* menu, const QPoint& globalPos);
    QRect groupBoxRect(int row) const;
    void paintGroupRow(QPainter& painter, int row) const;
    int panelHeight() const;

    std::vector<QString> names_;
    std::vector<SortOrder> sortOrders_;
    std::vector<int> sortColumns_;    // ungrouped columns that order the rows
    std::vector<int> groupColumns_;   // outermost first
    GridHeader* header_ = nullptr;    // children of the view
    GridRowModel* rows_ = nullptr;
    GroupPanel* groupPanel_ = nullptr;
    GridFooter* footer_ = nullptr;
    bool footerVisible_ = false;
    bool groupPanelVisible_ = true;
};

}   // namespace ui
