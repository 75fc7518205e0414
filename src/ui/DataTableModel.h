#pragma once
// A table model that reads a dataset in place: rows are the dataset's cached
// rows, columns are fields. Nothing is copied: data() reads
// Query::valueAt(row, field) for the cells that a view paints, so a dataset
// of 100,000 rows costs the model one integer, and every cell is O(1).
//
// Columns: every field of the open dataset (the default; rebuilt on each
// open), or an explicit list of Column entries, each naming a field and
// optionally its caption, display format and alignments. An explicit list
// keeps its columns while the dataset is closed; a column whose field the
// dataset lacks shows blank cells.
//
// Roles: DisplayRole is Field::displayTextOf with the column's display format
// (or the field's); EditRole the plain text (Value::toText); alignment right
// for numbers; headers show the caption or the field's display label. A
// check-box column shows a non-zero value as checked.
//
// The model tells its views what the dataset did: a row inserted or removed
// (also by cancelling an insert), a row or field changed, a reset on open,
// close or any other change (DataSetChanged). The dataset notifies after the
// fact, so while a view reacts to the begin-signal the model keeps the old
// row numbering. A row posted or cancelled is also told by rowStored. After
// each event that may move the cursor it emits cursorMoved(recNo) so that
// grids can follow; while it is handling an event isNotifying() is true, and
// views must not move the dataset then.
//
// Editing (when not read-only, the column not read-only, the field writable
// and the dataset open with cached updates): setData moves the cursor to the
// row, puts the dataset into edit state and writes Field::setAsString; a
// check-box column writes 1 or 0 and posts at once. Errors go to ui::guard
// and setData returns false.
//
// Ownership: the model observes its DataSource, which must outlive it, or be
// unbound first (setDataSource(nullptr)).

#include "data/DataSource.h"
#include "data/FieldType.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace data {
class Field;
class Query;
}   // namespace data

namespace ui {

class DataTableModel : public QAbstractTableModel, private data::DataLink {
    Q_OBJECT

public:
    struct Column {
        QString fieldName{};
        QString caption{};           // empty: the field's display label
        QString displayFormat{};     // empty: the field's display format
        Qt::Alignment alignment{};   // none: right for numbers, left otherwise
        Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool checkBox = false;   // shows and edits the value as a check box
        bool readOnly = false;
    };

    explicit DataTableModel(data::DataSource* source = nullptr, QObject* parent = nullptr);
    ~DataTableModel() override;

    data::DataSource* dataSource() const { return source_; }
    void setDataSource(data::DataSource* source);
    data::Query* dataSet() const;

    // Every field of the dataset (clears an explicit list).
    void useAllFields();
    bool usesAllFields() const { return allFields_; }
    void setColumns(const std::vector<Column>& columns);
    void setFieldNames(const QStringList& fieldNames);
    int addColumn(const Column& column);   // switches to an explicit list; returns its index
    const Column& column(int index) const { return columns_.at(size_t(index)).def; }
    void setColumn(int index, const Column& column);
    // The column's field; null when the dataset is closed or lacks the field.
    data::Field* field(int column) const;
    QString fieldName(int column) const { return this->column(column).fieldName; }

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // The text a cell shows; "" outside the rows.
    QString displayText(int row, int column) const;

    // Moves the dataset's cursor to a row as the views number it. Leaving a
    // record being edited posts it when changed and cancels it otherwise; a
    // cancelled insert takes its row away, which the target allows for.
    // Throws what the dataset throws (a refused post, an aborted scroll).
    void moveCursor(int row);

    bool isNotifying() const { return notifying_ > 0; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // Rows a query fetching on demand has not read yet (data::Query::fetchMore).
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // The dataset's cursor may have moved; row is its recNo (-1: none).
    void cursorMoved(int row);
    // A row's cached values were replaced (posted, or an edit cancelled);
    // unlike dataChanged, never while a field is being typed.
    void rowStored(int row);

private:
    struct Bound {
        Column def;            // as the screen gave it
        int fieldIndex = -1;   // resolved on every open
        data::FieldType type = data::FieldType::Unknown;
    };

    void sourceDestroyed(data::DataSource& source) override;
    void dataEvent(data::DataEvent event, int info) override;
    void reset();
    void rebuildColumns();
    void resolve(Bound& column) const;
    // The dataset row that a model row stands for while rows are being
    // inserted or removed; -1 for none.
    int dataRow(int row) const;
    const data::Field* boundField(int column) const;
    bool canEdit(int column) const;
    void writeCell(int row, int column, const QVariant& value, bool check);
    void emitRowChanged(int row);

    data::DataSource* source_ = nullptr;
    std::vector<Bound> columns_;
    bool allFields_ = true;
    bool readOnly_ = false;
    int rows_ = 0;           // the row count the views know
    int pendingAt_ = -1;     // row being inserted or removed
    int pendingShift_ = 0;   // +1 inserted, -1 removed
    int notifying_ = 0;
};

}   // namespace ui
