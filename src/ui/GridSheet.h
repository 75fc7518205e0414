#pragma once
// A grid read as a sheet for exporting: its visible columns in the order the
// header shows them, with their captions, widths, fields and display
// formats, and the rows as the grid lists them (sorted and grouped as on
// screen: read through the view's row model, never in the dataset's order).
//
//   rows:    a group row (its text: "Produto: 2003 - Alcatra (12)"), or a
//            record's row naming its dataset row. A closed group lists its
//            group row only, as on screen.
//   cells:   the field's value (valueAt) for a file that keeps numbers and
//            dates as such, and the text the grid shows (shownText).
//
// The sheet reads the grid when asked: build it, write it out and let it
// go before anything can change the grid's rows or columns again.
//
// Ownership: observes the view, which must outlive it.

#include "data/FieldType.h"

#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

class QAbstractItemModel;

namespace data {
class Field;
class Value;
}   // namespace data

namespace ui {

class DataTableView;

// Told how many rows a writer has written so far, every few hundred rows;
// false stops the writing (cancelled).
using ExportProgress = std::function<bool(int rowsDone)>;

// A file that cannot be written, in the user's words (text() keeps what
// what() cannot: a character U+0000).
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

class GridSheet {
public:
    struct Column {
        int column = -1;   // the view's
        QString caption;
        int width = 0;                        // in pixels, as on screen
        const data::Field* field = nullptr;   // null: the dataset lacks it (blank cells)
        data::FieldType type = data::FieldType::Unknown;
        QString displayFormat;   // the column's, or else the field's
        bool checkBox = false;
    };

    explicit GridSheet(const DataTableView& view);

    // The screen's caption: the title of the grid's window.
    QString title() const;
    const std::vector<Column>& columns() const { return columns_; }

    int rowCount() const;
    bool isGroupRow(int row) const;
    QString groupText(int row) const;
    // The dataset row of a record's row; -1 for a group row.
    int recordAt(int row) const;

    // A cell of a record's row: the field's value (null when the column has
    // no field), and the text the grid shows.
    const data::Value* value(int record, const Column& column) const;
    QString shownText(int record, const Column& column) const;

private:
    const DataTableView& view_;
    const QAbstractItemModel& rows_;
    std::vector<Column> columns_;
};

}   // namespace ui
