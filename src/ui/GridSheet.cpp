/*
 * Gathers a view's visible columns once, at construction, and from then on answers questions about
 * rows and cells straight from the view's models. A caller can walk the rows from 0 up to
 * rowCount(), take groupText() where isGroupRow() holds, and otherwise pass recordAt() with a
 * column to value() and shownText(). Captions, widths and formats are copies taken at
 * construction, while the row answers stay live.
 */
#include "GridSheet.h"

#include "DataTableView.h"
#include "GridRowModel.h"
#include "data/Field.h"
#include "data/Query.h"

namespace ui {

GridSheet::GridSheet(const DataTableView& view) : view_(view), rows_(*view.model())
{
    const DataTableModel& model = view.dataModel();
    for (int c : view.columnsInOrder()) {
        if (view.isColumnHidden(c))
            continue;
        const DataTableModel::Column& def = model.column(c);
        Column column;
        column.column = c;
        column.caption = view.columnCaption(c);
        column.width = view.columnWidth(c);
        column.field = model.field(c);
        // Without a field the column keeps type Unknown and an empty format, and value() answers
        // null for it.
        if (column.field) {
            column.type = column.field->type();
            column.displayFormat = def.displayFormat.isEmpty() ? column.field->displayFormat() : def.displayFormat;
        }
        column.checkBox = def.checkBox;
        columns_.push_back(column);
    }
}

QString GridSheet::title() const
{
    return view_.window()->windowTitle().trimmed();
}

int GridSheet::rowCount() const
{
    return rows_.rowCount();
}

bool GridSheet::isGroupRow(int row) const
{
    // A view over the dataset's rows as they come has no group rows (its
    // model answers nothing for the role).
    return rows_.data(rows_.index(row, 0), GridRowModel::GroupRole).toBool();
}

QString GridSheet::groupText(int row) const
{
    return isGroupRow(row) ? rows_.data(rows_.index(row, 0), Qt::DisplayRole).toString() : QString();
}

int GridSheet::recordAt(int row) const
{
    // With no row model in between, the listed row and the dataset row are the same number.
    if (&rows_ == &view_.dataModel())
        return row;
    const QVariant record = rows_.data(rows_.index(row, 0), GridRowModel::RecordRole);
    return record.isValid() ? record.toInt() : -1;
}

const data::Value* GridSheet::value(int record, const Column& column) const
{
    // The -1 that recordAt() gives for a group row ends here too.
    if (!column.field || record < 0 || record >= column.field->dataSet().recordCount())
        return nullptr;
    return &column.field->dataSet().valueAt(record, column.field->index());
}

QString GridSheet::shownText(int record, const Column& column) const
{
    return view_.dataModel().displayText(record, column.column);
}

}   // namespace ui
