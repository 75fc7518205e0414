/*
 * Adds to the table view a title click callback, a pop-up menu on the titles, column stepping that
 * wraps around, and a read-only switch that sets both the model and the view's edit triggers.
 */
#include "DBGrid.h"

#include "Guard.h"

#include <QHeaderView>
#include <QMenu>

namespace ui {

DBGrid::DBGrid(const QString& objectName, QWidget* parent) : DataTableView(objectName, parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setReadOnly(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        guard([&] {
            if (onTitleClick)
                onTitleClick(*this, column, fieldName(column));
        });
    });
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = headerMenu();
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(horizontalHeader()->viewport()->mapToGlobal(pos));
    });
}

DBGrid::~DBGrid() = default;

void DBGrid::selectNextColumn()
{
    const int count = dataModel().columnCount();
    const int from = selectedColumn();
    for (int step = 1; step <= count; ++step) {
        // With 4 columns and column 3 current, step 1 gives (3 + 1) % 4 = 0. The last step lands
        // on the starting column, so the search ends even when all are hidden.
        const int column = (from + step) % count;
        if (!isColumnHidden(column)) {
            setSelectedColumn(column);
            return;
        }
    }
}

void DBGrid::setReadOnly(bool readOnly)
{
    dataModel().setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

}   // namespace ui
