#pragma once
// The table view of a grid: named columns bound to fields, the current row
// tied to the dataset's cursor (see DataTableView.h), whole rows selected.
//
//   - Columns: addColumn(name, column, width) with a name the screen uses
//     ("PRODUTO", "grdAtivo"), the field, and optionally a caption, display
//     format, alignments, a check box or read-only. Without any addColumn
//     the view shows every field, named after it. A column's field can be
//     changed later through dataModel().setColumn.
//   - Visibility per column (setColumnVisible); columns added with
//     addColumn keep it, and their widths, across closing and reopening.
//   - Sort order per column (None, Ascending, Descending): a state that the
//     screen sets and reads and the header shows; the view never sorts.
//     A click on a header runs onHeaderClick (through ui::guard) and changes
//     neither the rows nor the sort orders nor the focused column.
//   - The focused column (focusedColumn / setFocusedColumn).
//   - Read-only columns; other columns are edited as DataTableModel says.
//   - A footer line under the grid (setFooterVisible) with a text per column
//     that the screen sets (see GridFooter.h).
//   - onCustomDrawCell: a drawing hook for every data cell (see
//     CellDelegate.h for when it runs and what it may change).
//
// Ownership: a Qt widget (parent-owned) that owns its model, footer and
// delegate; the model observes the DataSource, which must outlive the view
// or be unbound first.

#include "CellDelegate.h"
#include "DataTableView.h"

#include <functional>
#include <vector>

namespace ui {

class GridFooter;

class GridTableView : public DataTableView {
    Q_OBJECT

public:
    enum class SortOrder { None, Ascending, Descending };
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

    bool isColumnVisible(int column) const { return !isColumnHidden(column); }
    void setColumnVisible(int column, bool visible) { setColumnHidden(column, !visible); }
    bool isColumnReadOnly(int column) const { return dataModel().column(column).readOnly; }
    void setColumnReadOnly(int column, bool readOnly);

    SortOrder sortOrder(int column) const;
    void setSortOrder(int column, SortOrder order);

    int focusedColumn() const { return currentColumn(); }
    void setFocusedColumn(int column) { setCurrentColumn(column); }

    bool isFooterVisible() const { return footerVisible_; }
    void setFooterVisible(bool visible);
    QString footerText(int column) const;
    void setFooterText(int column, const QString& text);
    void setFooterAlignment(int column, Qt::Alignment alignment);
    GridFooter& footer() const { return *footer_; }

    HeaderClick onHeaderClick;
    CustomDrawCell onCustomDrawCell;

protected:
    void updateGeometries() override;

private:

    std::vector<QString> names_;
    std::vector<SortOrder> sortOrders_;
    GridFooter* footer_ = nullptr;   // child of the view
    bool footerVisible_ = false;
};

}  // namespace ui
