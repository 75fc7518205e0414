#pragma once
// What both data grids share: a QTableView over a DataTableModel of its own
// (never replace it with setModel) whose current row follows the dataset's
// cursor, and whose moves move the cursor.
//
//   - When the dataset scrolls, opens, or gains or loses rows, the grid's
//     current row becomes the dataset's recNo (the column is kept).
//   - When the user (or code, through setCurrentIndex) moves the grid's
//     current row, the dataset moves there (DataTableModel::moveCursor: a
//     record being edited is posted or cancelled first). A move the dataset
//     refuses is reported through ui::guard and the grid goes back to the
//     dataset's row. Changes that the model makes to the rows while telling
//     of a dataset event never move the dataset.
//
// Single selection; rows all of one height and no vertical header, so a
// grid over 100,000 rows lays nothing out per row.
//
// The grid's rows are the dataset's rows, row for row, unless a grid shows
// them otherwise (GridTableView sorts and groups them): it then says which
// grid row stands for a dataset row and back (rowOfRecord, recordOfRow,
// rowHolds), and the tie above holds through that mapping. displayText and
// fieldName always count dataset rows.
//
// Ownership: a Qt widget (parent-owned) that owns its model; the model
// observes the DataSource, which must outlive the grid or be unbound first.

#include "DataTableModel.h"

#include <QHash>
#include <QTableView>

class QMenu;

namespace ui {

class DataTableView : public QTableView {
    Q_OBJECT

public:
    explicit DataTableView(const QString& objectName, QWidget* parent = nullptr);
    ~DataTableView() override;

    data::DataSource* dataSource() const { return model_->dataSource(); }
    void setDataSource(data::DataSource* source) { model_->setDataSource(source); }
    data::Query* dataSet() const { return model_->dataSet(); }
    DataTableModel& dataModel() const { return *model_; }

    // The current column; kept while there is no current row.
    int currentColumn() const;
    // Throws std::out_of_range for a column the grid does not have.
    void setCurrentColumn(int column);

    // The name of the field a column shows.
    QString fieldName(int column) const { return model_->fieldName(column); }
    // The text a cell of a dataset row shows.
    QString displayText(int row, int column) const { return model_->displayText(row, column); }
    // The title a column shows.
    QString columnCaption(int column) const;
    // A column's width in pixels, also while it is hidden: the width it had
    // before, and will have again when shown (columnWidth gives 0 then).
    int keptColumnWidth(int column) const;
    // The columns in the order the header shows them, hidden ones included.
    QList<int> columnsInOrder() const;

    // Adds the export commands ("Exportar para Excel (.xlsx)...",
    // "Exportar para CSV...", see GridExport.h) to a menu of the grid's own.
    void addExportItems(QMenu* menu);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Puts a header of the view's own kind in place of QTableView's (which
    // is deleted), keeping what the grid follows on its header.
    void replaceHorizontalHeader(QHeaderView* header);

    // The grid row standing for a dataset row (-1: none), the dataset row a
    // grid row leads to (-1: none), and whether a grid row stands for a
    // dataset row: the same number here.
    virtual int rowOfRecord(int record) const;
    virtual int recordOfRow(int row) const;
    virtual bool rowHolds(int row, int record) const;
    // Makes the row standing for the dataset row current (the current one
    // when it stands for it), without moving the dataset.
    void followCursor(int record);
    // The dataset's recNo, or -1 while it is closed.
    int dataSetRow() const;
    // Shows the rows through another model over dataModel() (the grid keeps
    // following the dataset through the mapping above).
    void setViewModel(QAbstractItemModel* model);

private:
    void trackColumnWidths();

    DataTableModel* model_ = nullptr;   // child of the view
    QHash<int, int> keptWidths_;        // by column, the last width it was shown at
    int column_ = 0;
    bool following_ = false;
};

}   // namespace ui
