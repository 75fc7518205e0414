#pragma once
// The classic data grid: one column per field (every field of the dataset,
// or the fields named with dataModel().setFieldNames), the current row tied
// to the dataset's cursor (see DataTableView.h), cells edited in place unless
// the grid is read-only.
//
//   - selectedColumn / setSelectedColumn: the current column.
//   - selectNextColumn: one column to the right, skipping hidden columns,
//     from the last back to the first. A form's Enter key calls it
//     (KeyNavigation.h); the grid itself does nothing more with Enter.
//   - onTitleClick: run (through ui::guard) when a column title is clicked,
//     with the column and its field name; the grid does not sort.
//   - headerMenu: the grid's own menu, on a right click on the titles: the
//     export commands (GridExport.h), worded by the pack's texts.
//   - setReadOnly: no cell can be edited. Editing otherwise follows the
//     model's rules (DataTableModel.h): typing or a double click opens the
//     cell, and the value is written into the field of the current record.
//
// Screens find their classic grids by this class, exactly, so keep it
// distinct from the table view (GridTableView).

#include "DataTableView.h"

#include <functional>

class QMenu;

namespace ui {

class DBGrid : public DataTableView {
    Q_OBJECT

public:
    using TitleClick = std::function<void(DBGrid& grid, int column, const QString& fieldName)>;

    explicit DBGrid(const QString& objectName, QWidget* parent = nullptr);
    ~DBGrid() override;

    int selectedColumn() const { return currentColumn(); }
    void setSelectedColumn(int column) { setCurrentColumn(column); }
    void selectNextColumn();

    bool isReadOnly() const { return dataModel().isReadOnly(); }
    void setReadOnly(bool readOnly);

    // Built anew with the pack's texts each time; the caller owns the menu.
    QMenu* headerMenu();

    TitleClick onTitleClick;
};

}   // namespace ui
