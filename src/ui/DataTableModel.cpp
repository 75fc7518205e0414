/*
 * Presents a dataset as a Qt table model and writes edited cells back to it. Columns either mirror
 * all fields of the dataset or come from a given list, each bound to a field index by resolve().
 * rows_ holds the row count announced to the views; dataEvent() moves it towards the dataset's
 * count with the begin and end calls Qt requires, and falls back to reset() when an event does not
 * fit. While such a change is under way, dataRow() translates between old and new row numbers.
 * Edits go through setData() and writeCell(), which move the dataset's cursor first.
 */
#include "DataTableModel.h"

#include "Guard.h"
#include "data/Field.h"
#include "data/Query.h"

namespace ui {

namespace {

bool isNumber(data::FieldType type)
{
    return type == data::FieldType::Float || type == data::FieldType::Integer;
}

// Counts the events being handled, also when one throws on the way.
class Notifying {
public:
    explicit Notifying(int& depth) : depth_(depth) { ++depth_; }
    ~Notifying() { --depth_; }
    Notifying(const Notifying&) = delete;
    Notifying& operator=(const Notifying&) = delete;

private:
    int& depth_;
};

}   // namespace

DataTableModel::DataTableModel(data::DataSource* source, QObject* parent) : QAbstractTableModel(parent)
{
    setDataSource(source);
}

DataTableModel::~DataTableModel()
{
    if (source_)
        source_->removeLink(this);
}

void DataTableModel::setDataSource(data::DataSource* source)
{
    if (source == source_)
        return;
    if (source_)
        source_->removeLink(this);
    source_ = source;
    if (source_)
        source_->addLink(this);
    reset();
    // Sent after reset(), because a model reset makes views drop their current index; the signal
    // lets them find the row again. -1 stands for no current row.
    Q_EMIT cursorMoved(dataSet() && dataSet()->isActive() ? dataSet()->recNo() : -1);
}

void DataTableModel::sourceDestroyed(data::DataSource& source)
{
    if (&source != source_)
        return;
    source_ = nullptr;   // gone: never tell it anything again
    reset();
    Q_EMIT cursorMoved(-1);
}

data::Query* DataTableModel::dataSet() const
{
    return source_ ? source_->dataSet() : nullptr;
}

// --- columns ------------------------------------------------------------------

void DataTableModel::useAllFields()
{
    allFields_ = true;
    reset();
    Q_EMIT cursorMoved(dataSet() && dataSet()->isActive() ? dataSet()->recNo() : -1);
}

// Works before the dataset is open: unresolved columns keep fieldIndex -1 and show no data until a
// later reset() resolves them again.
void DataTableModel::setColumns(const std::vector<Column>& columns)
{
    beginResetModel();
    allFields_ = false;
    columns_.clear();
    for (const Column& c : columns) {
        Bound b{c};
        resolve(b);
        columns_.push_back(b);
    }
    endResetModel();
    Q_EMIT cursorMoved(dataSet() ? dataSet()->recNo() : -1);
}

void DataTableModel::setFieldNames(const QStringList& fieldNames)
{
    std::vector<Column> columns;
    for (const QString& name : fieldNames)
        columns.push_back(Column{name});
    setColumns(columns);
}

int DataTableModel::addColumn(const Column& column)
{
    // The first column added by hand replaces the automatic ones instead of joining them, so its
    // index is 0.
    if (allFields_) {
        setColumns({column});
        return 0;
    }
    const int at = int(columns_.size());
    beginInsertColumns(QModelIndex(), at, at);
    Bound b{column};
    resolve(b);
    columns_.push_back(b);
    endInsertColumns();
    return at;
}

void DataTableModel::setColumn(int index, const Column& column)
{
    // at() throws std::out_of_range for a bad index, before anything has been changed.
    Bound& b = columns_.at(size_t(index));
    // Fixes the column list as it stands; otherwise the next reset() would rebuild the columns
    // from the fields and lose this definition.
    allFields_ = false;
    b.def = column;
    resolve(b);
    Q_EMIT headerDataChanged(Qt::Horizontal, index, index);
    if (rows_ > 0)
        Q_EMIT dataChanged(this->index(0, index), this->index(rows_ - 1, index));
}

void DataTableModel::resolve(Bound& column) const
{
    // Unbound is set first, so a closed dataset or an unknown field name leaves a column without
    // data instead of a stale index.
    column.fieldIndex = -1;
    column.type = data::FieldType::Unknown;
    const data::Query* q = dataSet();
    if (!q || !q->isActive())
        return;
    if (const data::Field* f = q->findField(column.def.fieldName)) {
        column.fieldIndex = f->index();
        column.type = f->type();
    }
}

void DataTableModel::rebuildColumns()
{
    columns_.clear();
    const data::Query* q = dataSet();
    if (!q || !q->isActive())
        return;
    for (int i = 0; i < q->fieldCount(); ++i) {
        const data::Field& f = q->field(i);
        columns_.push_back(Bound{Column{f.name()}, i, f.type()});
    }
}

const data::Field* DataTableModel::boundField(int column) const
{
    if (column < 0 || column >= int(columns_.size()))
        return nullptr;
    const Bound& c = columns_[size_t(column)];
    const data::Query* q = dataSet();
    // The stored index is checked against the current field count, since it may have been resolved
    // for a different set of fields.
    if (c.fieldIndex < 0 || !q || !q->isActive() || c.fieldIndex >= q->fieldCount())
        return nullptr;
    return &q->field(c.fieldIndex);
}

data::Field* DataTableModel::field(int column) const
{
    return const_cast<data::Field*>(boundField(column));
}

void DataTableModel::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
}

// --- reading --------------------------------------------------------------------

int DataTableModel::dataRow(int row) const
{
    // The dataset has already changed when its event arrives, while views still count the old
    // rows. After an insertion at 2, old row 1 is still data row 1 but old row 2 is data row 3.
    // After a removal at 2, old row 3 is data row 2, and old row 2 has no data left, hence -1.
    if (pendingShift_ > 0 && row >= pendingAt_)
        return row + 1;
    if (pendingShift_ < 0 && row >= pendingAt_)
        return row == pendingAt_ ? -1 : row - 1;
    return row;
}

int DataTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

bool DataTableModel::canFetchMore(const QModelIndex& parent) const
{
    const data::Query* q = dataSet();
    return !parent.isValid() && q && q->isActive() && q->canFetchMore();
}

void DataTableModel::fetchMore(const QModelIndex& parent)
{
    data::Query* q = dataSet();
    // rows_ is not touched here; it changes only in dataEvent() and reset(), so views hear of new
    // rows in the order Qt needs.
    if (!parent.isValid() && q && q->isActive())
        guard([q] { q->fetchMore(); });
}

int DataTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString DataTableModel::displayText(int row, int column) const
{
    const data::Field* f = boundField(column);
    const int r = dataRow(row);
    // Both counts are checked: row against what the views were told, r against what the dataset
    // holds now. The two can differ during a change.
    if (!f || row < 0 || row >= rows_ || r < 0 || r >= f->dataSet().recordCount())
        return {};
    const Column& def = columns_[size_t(column)].def;
    try {
        // The column's own format wins over the field's.
        return data::Field::displayTextOf(f->dataSet().valueAt(r, f->index()), f->type(),
                                          def.displayFormat.isEmpty() ? f->displayFormat() : def.displayFormat);
    } catch (const std::exception&) {
        // A value the format cannot show (a date out of range) shows as nothing.
        return {};
    }
}

QVariant DataTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= int(columns_.size()))
        return {};
    const Bound& c = columns_[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        // A check box column shows no text beside the box.
        return c.def.checkBox ? QVariant() : QVariant(displayText(index.row(), index.column()));
    case Qt::TextAlignmentRole:
        // Views read alignments as plain integers.
        if (c.def.alignment)
            return int(c.def.alignment);
        if (c.def.checkBox)
            return int(Qt::AlignCenter);
        // Reached only without an explicit alignment or a check box: numbers go right, everything
        // else left.
        return int((isNumber(c.type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::EditRole:
    case Qt::CheckStateRole: {
        if (role == Qt::CheckStateRole && !c.def.checkBox)
            return {};
        const data::Field* f = boundField(index.column());
        const int r = dataRow(index.row());
        if (!f || r < 0 || r >= f->dataSet().recordCount())
            return {};
        const data::Value& v = f->dataSet().valueAt(r, f->index());
        try {
            if (role == Qt::EditRole)
                return v.toText();
            // Any number other than zero counts as checked and Null as unchecked; a value that
            // cannot be read as a number ends in the catch below, also unchecked.
            return int(!v.isNull() && v.toFloat() != 0.0 ? Qt::Checked : Qt::Unchecked);
        } catch (const std::exception&) {
            return role == Qt::EditRole ? QVariant() : QVariant(int(Qt::Unchecked));
        }
    }
    default:
        return {};
    }
}

QVariant DataTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column& def = columns_[size_t(section)].def;
    switch (role) {
    case Qt::DisplayRole:
        if (!def.caption.isEmpty())
            return def.caption;
        if (const data::Field* f = boundField(section))
            return f->displayLabel();
        // Last resort when there is no caption and no bound field, as with a closed dataset.
        return def.fieldName;
    case Qt::TextAlignmentRole:
        return int(def.headerAlignment);
    default:
        return {};
    }
}

// --- editing --------------------------------------------------------------------

bool DataTableModel::canEdit(int column) const
{
    const data::Field* f = boundField(column);
    // f is tested before columns_ is indexed: boundField() gives null for a column out of range,
    // so the subscript is never reached with a bad one.
    return !readOnly_ && f && !columns_[size_t(column)].def.readOnly && !f->isReadOnly()
           && f->dataSet().cachedUpdates();
}

Qt::ItemFlags DataTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A check box cell is checkable but not editable, so no text editor opens over it. setData()
    // accepts the matching role only.
    if (canEdit(index.column()))
        flags |= columns_[size_t(index.column())].def.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool DataTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rows_ || !canEdit(index.column()))
        return false;
    const bool checkBox = columns_[size_t(index.column())].def.checkBox;
    if (role != (checkBox ? Qt::CheckStateRole : Qt::EditRole))
        return false;
    // guard() reports an error thrown by the write, and its result tells the view whether the edit
    // was taken.
    return guard([&] { writeCell(index.row(), index.column(), value, checkBox); });
}

void DataTableModel::moveCursor(int row)
{
    data::Query* q = dataSet();
    // Staying on the same row leaves an edit in progress untouched, so several cells of a record
    // can be changed before it is stored.
    if (!q || !q->isActive() || row == q->recNo())
        return;
    int target = row;
    if (q->isEditing()) {
        const int before = q->recordCount();
        const int current = q->recNo();
        q->checkBrowseMode();
        // Leaving edit state can take the current record out of the dataset and move later rows
        // up. With 8 records, current row 2 and target 5, a drop to 7 makes the target 4; a target
        // of 1 lies before the gap and stays.
        if (q->recordCount() < before && current < target)
            --target;
    }
    q->setRecNo(target);
}

void DataTableModel::writeCell(int row, int column, const QVariant& value, bool checkBox)
{
    // Comes first because a field writes into the current record. The field is looked up only
    // afterwards, as ending the previous edit may have changed the dataset.
    moveCursor(row);
    data::Field* f = field(column);
    if (!f)
        return;
    data::Query& q = f->dataSet();
    if (!q.isEditing())
        q.edit();
    if (checkBox) {
        f->setValue(data::Value(qint64(value.toInt() == Qt::Checked ? 1 : 0)));
        // A tick is stored at once, whereas a text cell leaves the record in edit state until
        // something posts or cancels it.
        q.post();
    } else {
        f->setAsString(value.toString());
    }
}

// --- dataset events ---------------------------------------------------------------

void DataTableModel::reset()
{
    beginResetModel();
    if (allFields_)
        rebuildColumns();
    else
        for (Bound& c : columns_)
            resolve(c);
    const data::Query* q = dataSet();
    rows_ = q && q->isActive() ? q->recordCount() : 0;
    // After a full reset the views' row numbers match the dataset again, so no shift may remain.
    pendingAt_ = -1;
    pendingShift_ = 0;
    endResetModel();
}

void DataTableModel::emitRowChanged(int row)
{
    // Without columns the last index would be invalid, and a row outside the announced range is
    // nothing the views know.
    if (row >= 0 && row < rows_ && !columns_.empty())
        Q_EMIT dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

void DataTableModel::dataEvent(data::DataEvent event, int info)
{
    Notifying notifying(notifying_);
    const data::Query* q = dataSet();
    const int count = q && q->isActive() ? q->recordCount() : 0;
    switch (event) {
    case data::DataEvent::RowInserted:
        // The event is applied as a single row only if the counts agree. With rows_ at 5, position
        // 5 appends and the dataset must now hold 6; anything else means the two are out of step,
        // and a reset puts that right.
        if (info < 0 || info > rows_ || count != rows_ + 1) {
            reset();
        } else {
            // Set before beginInsertRows(), during which listeners may still read cells by their
            // old numbers. It is cleared once rows_ has grown and before endInsertRows(), after
            // which they read by the new ones.
            pendingAt_ = info;
            pendingShift_ = 1;
            beginInsertRows(QModelIndex(), info, info);
            ++rows_;
            pendingAt_ = -1;
            pendingShift_ = 0;
            endInsertRows();
        }
        break;
    case data::DataEvent::RowRemoved:
        // Unlike an insertion, the position must be an existing row, so info equal to rows_ is
        // refused as well.
        if (info < 0 || info >= rows_ || count != rows_ - 1) {
            reset();
        } else {
            pendingAt_ = info;
            pendingShift_ = -1;
            beginRemoveRows(QModelIndex(), info, info);
            --rows_;
            pendingAt_ = -1;
            pendingShift_ = 0;
            endRemoveRows();
        }
        break;
    case data::DataEvent::RowChanged:
        emitRowChanged(info);
        Q_EMIT rowStored(info);
        // Returns without cursorMoved: storing a row changes its content, not the position.
        return;
    case data::DataEvent::FieldChanged:
    case data::DataEvent::StateChanged:
        // The current row now reads from, or no longer from, the editing buffer.
        emitRowChanged(q ? q->recNo() : -1);
        return;
    case data::DataEvent::RowsAppended:
        // The new block must start right after the known rows. With rows_ at 100 and a count of
        // 150, info has to be 100 and rows 100 to 149 are announced. A pending shift means another
        // change is half done, so the model starts over.
        if (info != rows_ || count <= rows_ || pendingShift_ != 0) {
            reset();
        } else {
            beginInsertRows(QModelIndex(), rows_, count - 1);
            rows_ = count;
            endInsertRows();
        }
        return;
    // The rows stay as they are; only the cursor signal below is needed.
    case data::DataEvent::Scrolled:
        break;
    case data::DataEvent::ActiveChanged:
    case data::DataEvent::DataSetChanged:
        reset();
        break;
    }
    // Sent last, when rows_ is settled, so that listeners can look up the row in the updated
    // model.
    Q_EMIT cursorMoved(q && q->isActive() ? q->recNo() : -1);
}

}   // namespace ui
