/*
 * Passes construction straight to the base view, adding no behaviour here.
 */
#include "GridBandedTableView.h"

namespace ui {

GridBandedTableView::GridBandedTableView(const QString& objectName, QWidget* parent) : GridTableView(objectName, parent)
{
}

GridBandedTableView::~GridBandedTableView() = default;

}   // namespace ui
