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
// grid over 100,000 rows lays nothing out per row; a header click never
// sorts (the screens reorder the query themselves).
//
// Ownership: a Qt widget (parent-owned) that owns its model; the model
// observes the DataSource, which must outlive the grid or be unbound first.

#include "DataTableModel.h"

#include <QTableView>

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
    // The text a cell shows.
    QString displayText(int row, int column) const { return model_->displayText(row, column); }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followCursor(int row);
    int dataSetRow() const;

    DataTableModel* model_;   // child of the view
    int column_ = 0;
    bool following_ = false;
};

}  // namespace ui
