/*
 * Ties a grid's current row to a dataset's cursor in both directions. The model's cursorMoved
 * reaches followCursor, which selects the matching row with following_ set, so the currentChanged
 * call this triggers stops early. A move that starts in the grid finds the flag clear, goes
 * through moveCursor, and is then checked against where the dataset really stands. Both directions
 * translate rows through the virtual rowOfRecord, recordOfRow and rowHolds.
 */
#include "DataTableView.h"

#include "Guard.h"
#include "data/Query.h"

#include <QHeaderView>
#include <QTimer>
#include <stdexcept>

namespace ui {

DataTableView::DataTableView(const QString& objectName, QWidget* parent)
    : QTableView(parent), model_(new DataTableModel(nullptr, this))
{
    setObjectName(objectName);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    // Rows of one height and no row header: a grid over 100,000 rows lays
    // nothing out per row.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(model_, &DataTableModel::cursorMoved, this, &DataTableView::followCursor);
    trackColumnWidths();
    setViewModel(model_);
}

void DataTableView::setViewModel(QAbstractItemModel* model)
{
    // Must run before setModel, after which model() already returns the new one. On the
    // constructor's first call there is no model to disconnect.
    if (this->model())
        disconnect(this->model(), &QAbstractItemModel::columnsInserted, this, nullptr);
    setModel(model);
    // A column added later joins the selected row.
    connect(model, &QAbstractItemModel::columnsInserted, this, [this] { followCursor(dataSetRow()); });
}

DataTableView::~DataTableView() = default;

int DataTableView::currentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : column_;
}

void DataTableView::setCurrentColumn(int column)
{
    if (column < 0 || column >= model_->columnCount())
        throw std::out_of_range("DataTableView::setCurrentColumn: no such column");
    // Stored before the early return, so the choice also counts once a row becomes current.
    column_ = column;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const QModelIndex target = model()->index(current.row(), column);
    // The row stays the same, so currentChanged finds that it already holds the record and leaves
    // the dataset alone. NoUpdate is 0 and adds nothing to ClearAndSelect.
    selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect
                    | (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    scrollTo(target);
}

void DataTableView::trackColumnWidths()
{
    // Hiding a column sets its section's size to 0; keep the width it had.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int oldSize, int newSize) {
        // Hiding a column 120 wide reports 120 to 0 and stores 120.
        if (newSize > 0)
            keptWidths_.insert(column, newSize);
        else if (oldSize > 0)
            keptWidths_.insert(column, oldSize);
    });
}

void DataTableView::replaceHorizontalHeader(QHeaderView* header)
{
    setHorizontalHeader(header);
    // The old header took its connection with it, so the new one is connected here; keptWidths_
    // carries over.
    trackColumnWidths();
}

QString DataTableView::columnCaption(int column) const
{
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int DataTableView::keptColumnWidth(int column) const
{
    if (!isColumnHidden(column))
        return columnWidth(column);
    return keptWidths_.value(column, horizontalHeader()->defaultSectionSize());
}

QList<int> DataTableView::columnsInOrder() const
{
    const QHeaderView* header = horizontalHeader();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual)
        columns << header->logicalIndex(visual);
    return columns;
}

int DataTableView::dataSetRow() const
{
    const data::Query* q = dataSet();
    return q && q->isActive() ? q->recNo() : -1;
}

int DataTableView::rowOfRecord(int record) const
{
    return record >= 0 && record < model()->rowCount() ? record : -1;
}

int DataTableView::recordOfRow(int row) const
{
    return row >= 0 && row < model()->rowCount() ? row : -1;
}

bool DataTableView::rowHolds(int row, int record) const
{
    // Without the first test, no current row (-1) would match a closed dataset (-1).
    return row >= 0 && row == record;
}

void DataTableView::followCursor(int record)
{
    following_ = true;
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    // A current row that already stands for the record is kept before asking for another.
    const int row = current >= 0 && rowHolds(current, record) ? current : rowOfRecord(record);
    if (record < 0 || row < 0 || row >= model()->rowCount() || model()->columnCount() == 0) {
        selectionModel()->clear();
    } else {
        // With column_ 5 and 3 columns this picks 2; the zero-column test above keeps the upper
        // bound from falling to -1.
        const int column = std::clamp(column_, 0, model()->columnCount() - 1);
        const QModelIndex target = model()->index(row, column);
        selectionModel()->setCurrentIndex(
            target,
            QItemSelectionModel::ClearAndSelect
                | (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
        scrollTo(target);
    }
    following_ = false;
}

void DataTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Set ahead of the checks below, so moves made by followCursor update the column too.
    if (current.isValid())
        column_ = current.column();
    if (following_ || model_->isNotifying() || !current.isValid() || rowHolds(current.row(), dataSetRow()))
        return;
    const int record = recordOfRow(current.row());
    if (record < 0)
        return;
    guard([&] { model_->moveCursor(record); });
    // Both positions are read afresh, since moveCursor can fail or, by cancelling an insert,
    // renumber the rows.
    if (!rowHolds(currentIndex().row(), dataSetRow())) {
        // Refused: show the dataset's row again, now and once the mouse or key
        // handling that moved the grid has finished selecting.
        followCursor(dataSetRow());
        // Reads the dataset's row when it fires, and is dropped if the view is destroyed first.
        QTimer::singleShot(0, this, [this] { followCursor(dataSetRow()); });
    }
}

}   // namespace ui
