/*
 * Runs a statement, keeps its rows in memory and lets them be browsed, edited and written back.
 * Opening moves the state from Inactive to Browse; with cached updates on, edit and insert work on
 * a buffer that post() moves into the row and cancel() throws away. Posted changes stay in the
 * cache, marked with a status and an order number, until applyUpdates() sends them to the
 * database; then commitUpdates() drops the marks, or cancelUpdates() restores the rows as read.
 * Event handlers are called through fire(), attached DataSources through notify().
 */
#include "Query.h"

#include "DataSource.h"
#include "Database.h"
#include "Driver.h"
#include "Errors.h"
#include "Session.h"
#include "SqlParams.h"
#include "UpdateSql.h"

#include <QRegularExpression>
#include <algorithm>

namespace data {

// One cached row and its change record.
struct Query::Record {
    // Records are held by pointer, so their addresses stay the same while rows come and go around
    // them; bookmarks and the list of changes in applyUpdates() depend on this.
    std::vector<Value> values;
    std::unique_ptr<std::vector<Value>> original;   // values as read, once changed
    UpdateStatus status = UpdateStatus::Unmodified;
    quint64 changeOrder = 0;   // when the last change was posted
    bool applied = false;
    bool placeholder = false;   // being inserted, not yet posted
};

// A row taken out of rows_ whose deletion has yet to reach the database, kept so that it can be
// sent or undone.
struct Query::Deleted {
    std::unique_ptr<Record> record;
    int index;   // where it stood, to bring it back
};

namespace {

// One lasting Null, so that currentValue() can return a reference even when there is no current
// row.
const Value& nullValue()
{
    static const Value v;
    return v;
}

}   // namespace

Query::Query(Session& session) : session_(session), databaseName_(QStringLiteral("Data_Base")) {}

Query::Query() : Query(Session::defaultSession()) {}

Query::~Query()
{
    // Must come before close(), which throws while a record is being edited.
    discardEditing();
    try {
        close();
    } catch (...) {
        // Closing never reaches the database; a close handler's error has
        // nowhere to go from here.
    }
    for (DataSource* s : sources_)
        s->dataSet_ = nullptr;
    // Still set when close() was cut short by a beforeClose handler that threw; without this the
    // database would keep a pointer to a destroyed query.
    if (attachedTo_)
        attachedTo_->detachQuery(this);
}

// --- statement ------------------------------------------------------------

void Query::setSql(const QStringList& lines)
{
    // Closing first means rows and fields do not stay beside a statement they did not come from.
    // If it throws because a record is being edited, the old text and parameters remain.
    close();
    sql_ = lines;
    params_.rebuild(parameterNames(sqlText()));
}

void Query::setSql(const QString& text)
{
    setSql(text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
}

void Query::addSql(const QString& line)
{
    // Goes through setSql(), so each added line closes the query and rebuilds the parameters,
    // keeping the values of names still present.
    QStringList lines = sql_;
    lines.append(line);
    setSql(lines);
}

void Query::setDatabaseName(const QString& name)
{
    close();
    databaseName_ = name;
}

Database& Query::database() const
{
    return session_.database(databaseName_);
}

// --- open / close -----------------------------------------------------------

QString Query::label() const
{
    return name_.isEmpty() ? QStringLiteral("consulta sem nome") : name_;
}

// Does nothing on a query that is already open; to read the rows again, close it first. Database
// errors leave with the query's label added to them.
void Query::open()
{
    if (isActive())
        return;
    try {
        openRows();
    } catch (DatabaseError& e) {
        e.noteContext(QStringLiteral("abrindo ") + label());
        throw;
    }
}

// The state becomes Browse only after the first rows have been read, so an error from the
// statement or the reading leaves the query inactive. The cursor must exist before the fields,
// which are built from its columns.
void Query::openRows()
{
    fire(beforeOpen);
    Database& db = database();
    session_.traceStatement(sqlText());
    std::unique_ptr<Cursor> cursor = db.connection().openCursor(sqlText(), params_.lookup());

    clearCache();
    const std::vector<ColumnInfo>& columns = cursor->columns();
    fields_.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnInfo& c = columns[i];
        fields_.push_back(std::make_unique<Field>(*this, int(i), c.name, c.type, c.size));
        const QString key = c.name.toUpper();
        // When two columns share a name, looking it up finds the first; the second still has its
        // Field, reachable by index.
        if (!fieldIndex_.contains(key))
            fieldIndex_.insert(key, int(i));
    }
    pending_ = std::move(cursor);
    // Reads in packets only without cached updates: with packetRows_ at 50 the first 50 rows come
    // now and the rest on demand. Otherwise -1 reads everything at once, as editing needs the full
    // result.
    readRows(packetRows_ > 0 && !cachedUpdates_ ? packetRows_ : -1);

    attachedTo_ = &db;
    db.attachQuery(this);
    state_ = DataSetState::Browse;
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notify(int(DataEvent::ActiveChanged));
    fire(afterOpen);
    fire(afterScroll);
}

// Reads up to limit rows (all when negative) from the pending cursor and
// releases it at the end; on an error too, keeping the rows read.
int Query::readRows(int limit)
{
    int read = 0;
    try {
        std::vector<Value> row;
        while (pending_ && (limit < 0 || read < limit)) {
            // The end shows only when next() finds no row. A result of exactly 50 rows read with a
            // limit of 50 therefore keeps its cursor, and the following call reads 0 rows and
            // releases it.
            if (!pending_->next(row)) {
                pending_.reset();
                break;
            }
            auto r = std::make_unique<Record>();
            r->values = std::move(row);
            rows_.push_back(std::move(r));
            row = {};
            ++read;
        }
    } catch (...) {
        pending_.reset();
        throw;
    }
    return read;
}

// Reads the next packet and tells the sources the index of the first new row. Returns 0 once the
// cursor is gone.
int Query::fetchMore()
{
    if (!pending_)
        return 0;
    const int before = recordCount();
    int read = 0;
    try {
        // At least one row is asked for, so each call adds a row or releases the cursor; the loop
        // in fetchAll() needs that to end.
        read = readRows(std::max(packetRows_, 1));
    } catch (DatabaseError& e) {
        // Rows read before the error stay in the cache, so the sources must hear of them too.
        if (recordCount() > before)
            notify(int(DataEvent::RowsAppended), before);
        e.noteContext(QStringLiteral("lendo ") + label());
        throw;
    }
    if (read > 0)
        notify(int(DataEvent::RowsAppended), before);
    return read;
}

void Query::fetchAll()
{
    while (pending_)
        fetchMore();
}

// Destroys all Field objects, so pointers to them must not be kept past this call. Refused during
// an edit, so that typed values are not lost unnoticed; on an inactive query it does nothing.
void Query::close()
{
    if (!isActive())
        return;
    if (isEditing())
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Não é possível fechar ou reabrir o conjunto de dados enquanto um registro "
                                           "está sendo incluído ou alterado: grave ou cancele o registro antes."));
    fire(beforeClose);
    clearCache();
    state_ = DataSetState::Inactive;
    current_ = -1;
    bof_ = eof_ = true;
    // Cache, state and attachment are settled before anyone is told, so sources and the afterClose
    // handler see a query that is fully closed.
    if (attachedTo_) {
        attachedTo_->detachQuery(this);
        attachedTo_ = nullptr;
    }
    notify(int(DataEvent::ActiveChanged));
    fire(afterClose);
}

// Like cancel(), but it fires no events and notifies no one, which lets the destructor use it
// without running handlers.
void Query::discardEditing() noexcept
{
    if (!isEditing())
        return;
    if (state_ == DataSetState::Insert) {
        rows_.erase(rows_.begin() + current_);
        current_ = rows_.empty() ? -1 : std::min(current_, recordCount() - 1);
        eof_ = rows_.empty();
    }
    buffer_.clear();
    bufferBlobModified_.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
}

// Drops the cursor, rows, changes and fields. The state, the current index and the bof and eof
// flags are left for the caller to set.
void Query::clearCache()
{
    pending_.reset();
    rows_.clear();
    deleted_.clear();
    buffer_.clear();
    bufferBlobModified_.clear();
    fields_.clear();
    fieldIndex_.clear();
    modified_ = false;
}

void Query::execSql()
{
    try {
        // Inside the try block, so that a refusal to close during an edit also carries the query's
        // label.
        close();
        Database& db = database();
        session_.traceStatement(sqlText());
        rowsAffected_ = db.connection().execute(sqlText(), params_.lookup());
    } catch (DatabaseError& e) {
        e.noteContext(QStringLiteral("executando ") + label());
        throw;
    }
}

// --- fields -----------------------------------------------------------------

Field* Query::findField(const QString& name) const
{
    // The index holds upper-case names, which makes the search ignore case.
    auto it = fieldIndex_.constFind(name.toUpper());
    return it == fieldIndex_.constEnd() ? nullptr : fields_[size_t(*it)].get();
}

Field& Query::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError(ErrorCategory::Usage, QStringLiteral("Campo '%1' não encontrado.").arg(name));
}

// During an edit the buffer is the current record; with no current row each column reads as Null.
// The reference holds only until the buffer or the row changes.
const Value& Query::currentValue(int column) const
{
    if (isEditing())
        return buffer_[size_t(column)];
    if (current_ < 0)
        return nullValue();
    return rows_[size_t(current_)]->values[size_t(column)];
}

Value Query::originalValue(int column) const
{
    if (current_ < 0)
        return Value();
    const Record& r = *rows_[size_t(current_)];
    // A row that was inserted here has no values in the database yet, so its original value is
    // Null.
    if (r.placeholder || r.status == UpdateStatus::Inserted)
        return Value();
    if (r.original)
        return (*r.original)[size_t(column)];
    return r.values[size_t(column)];
}

void Query::setCurrentValue(int column, const Value& value)
{
    if (!isEditing())
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("O conjunto de dados não está em modo de edição ou inserção."));
    // Only the buffer changes; the row keeps its values until post(). Setting modified_ makes
    // checkBrowseMode() post the edit instead of cancelling it.
    buffer_[size_t(column)] = value;
    if (fields_[size_t(column)]->type() == FieldType::Blob)
        bufferBlobModified_[size_t(column)] = true;
    modified_ = true;
    notify(int(DataEvent::FieldChanged), column);
}

bool Query::blobModified(int column) const
{
    return isEditing() && bufferBlobModified_[size_t(column)];
}

// Row and column must be in range, as neither is checked. The row being edited is read from the
// buffer, so a grid shows what was typed before it is posted.
const Value& Query::valueAt(int row, int column) const
{
    if (row == current_ && isEditing())
        return buffer_[size_t(column)];
    return rows_[size_t(row)]->values[size_t(column)];
}

// --- navigation -------------------------------------------------------------

void Query::requireActive() const
{
    if (!isActive())
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Operação não permitida em um conjunto de dados fechado."));
}

void Query::moveTo(int index)
{
    requireActive();
    // Ends any edit first, by posting or cancelling, since the buffer belongs to the row being
    // left. This may change the number of rows, so they are counted afterwards.
    checkBrowseMode();
    while (pending_ && index >= recordCount())
        fetchMore();
    const int count = recordCount();
    // With 10 rows, index 10 lands on 9 and sets eof_, index -1 lands on 0 and sets bof_. Neither
    // counts as a move if the row was already current, so no Scrolled notice follows.
    const int target = count == 0 ? -1 : std::clamp(index, 0, count - 1);
    fire(beforeScroll);
    const bool moved = target != current_;
    current_ = target;
    // Bof / Eof: an attempt to move before the first / past the last record.
    bof_ = count == 0 || index < 0;
    eof_ = count == 0 || index >= count;
    if (moved) {
        notify(int(DataEvent::Scrolled));
        fire(afterScroll);
    }
}

void Query::first()
{
    moveTo(0);
    // moveTo(0) sets bof_ only for an empty result, because index 0 is a valid row; it is set here
    // to mark the start.
    bof_ = true;
}

void Query::last()
{
    // The last row is known only when the cursor has been read to its end.
    fetchAll();
    moveTo(recordCount() - 1);
    eof_ = true;
}

void Query::next()
{
    moveBy(1);
}

void Query::prior()
{
    moveBy(-1);
}

void Query::moveBy(int distance)
{
    requireActive();
    moveTo(current_ + distance);
}

void Query::setRecNo(int index)
{
    moveTo(index);
}

// A bookmark is the address of the row's record, so it follows the row when others are inserted or
// deleted before it.
Query::Bookmark Query::bookmark() const
{
    return current_ < 0 ? nullptr : rows_[size_t(current_)].get();
}

bool Query::bookmarkValid(Bookmark b) const
{
    // The address is only compared with those of the cached rows, not read through, so a bookmark
    // to a row that is gone simply is not found.
    return b && std::any_of(rows_.begin(), rows_.end(), [b](const auto& r) { return r.get() == b; });
}

void Query::gotoBookmark(Bookmark b)
{
    auto it = std::find_if(rows_.begin(), rows_.end(), [b](const auto& r) { return r.get() == b; });
    if (!b || it == rows_.end())
        throw DatabaseError(ErrorCategory::Usage, QStringLiteral("Registro não encontrado."));
    setRecNo(int(it - rows_.begin()));
}

bool Query::locate(const QString& fieldName, const Value& value)
{
    requireActive();
    fetchAll();
    const Field& f = fieldByName(fieldName);
    // Converted to the column's type first, so that text can match a number. Finds the first equal
    // row; without a match the current record stays where it is.
    const Value wanted = f.coerce(value);
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->values[size_t(f.index())] == wanted) {
            setRecNo(int(i));
            return true;
        }
    }
    return false;
}

// --- editing ----------------------------------------------------------------

void Query::requireEditable() const
{
    // Only cached updates make a query editable, since changes reach the database through
    // applyUpdates().
    requireActive();
    if (!cachedUpdates_)
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Não é possível alterar um conjunto de dados somente leitura."));
}

// Called before leaving the current row. An edit in which a field was set is posted; an untouched
// one is cancelled, so a new row nobody filled in disappears again.
void Query::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (modified_)
        post();
    else
        cancel();
}

void Query::insert()
{
    requireEditable();
    checkBrowseMode();
    insertAt(current_ < 0 ? 0 : current_);
}

void Query::append()
{
    requireEditable();
    checkBrowseMode();
    // The end of the cache is the end of the result, because cached updates make the query read
    // all its rows.
    insertAt(recordCount());
}

void Query::insertAt(int at)
{
    fire(beforeInsert);
    fire(beforeScroll);
    auto r = std::make_unique<Record>();
    // An empty row takes its place in rows_ at once, so that indexes and grids count it, while its
    // values are gathered in the buffer. The placeholder mark keeps it out of the pending changes
    // until post().
    r->placeholder = true;
    r->values.resize(fields_.size());
    rows_.insert(rows_.begin() + at, std::move(r));
    current_ = at;
    bof_ = eof_ = false;
    buffer_.assign(fields_.size(), Value());
    bufferBlobModified_.assign(fields_.size(), false);
    state_ = DataSetState::Insert;
    notify(int(DataEvent::RowInserted), at);
    // This handler fills in default values and so needs the Insert state. If it throws, cancel()
    // takes the new row out again.
    try {
        fire(onNewRecord);
    } catch (...) {
        cancel();
        throw;
    }
    // Defaults set by onNewRecord do not count as a change, so leaving the row without typing
    // still cancels it.
    modified_ = false;
    notify(int(DataEvent::StateChanged));
    fire(afterInsert);
    fire(afterScroll);
}

void Query::edit()
{
    requireEditable();
    if (isEditing())
        return;
    // With no row to edit, editing starts a new one.
    if (rows_.empty()) {
        insert();
        return;
    }
    fire(beforeEdit);
    buffer_ = rows_[size_t(current_)]->values;
    bufferBlobModified_.assign(fields_.size(), false);
    modified_ = false;
    state_ = DataSetState::Edit;
    notify(int(DataEvent::StateChanged));
    fire(afterEdit);
}

void Query::post()
{
    requireActive();
    if (!isEditing())
        return;
    // A handler that throws here stops the post: nothing has changed yet and the edit stays open.
    fire(beforePost);
    Record& r = *rows_[size_t(current_)];
    if (state_ == DataSetState::Insert) {
        r.placeholder = false;
        r.status = UpdateStatus::Inserted;
    } else {
        // The values as read are saved on the first change only. A price read as 10 and posted as
        // 20, then as 30, keeps 10 as its original, which OLD_ parameters need to find the row.
        if (!r.original && r.status == UpdateStatus::Unmodified)
            r.original = std::make_unique<std::vector<Value>>(r.values);
        // An inserted row that is edited again stays Inserted, as the database does not have it
        // yet and an update would find nothing.
        if (r.status != UpdateStatus::Inserted)
            r.status = UpdateStatus::Modified;
    }
    r.values = std::move(buffer_);
    // Posting a row again gives it a later number, so it is sent at the place of its last change.
    r.changeOrder = ++changeCounter_;
    buffer_.clear();
    bufferBlobModified_.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
    notify(int(DataEvent::RowChanged), current_);
    notify(int(DataEvent::StateChanged));
    fire(afterPost);
}

void Query::cancel()
{
    if (!isEditing())
        return;
    fire(beforeCancel);
    const bool wasInsert = state_ == DataSetState::Insert;
    // Cancelling an insert takes its row away: the record before it, or
    // after, becomes the current one.
    if (wasInsert)
        fire(beforeScroll);
    buffer_.clear();
    bufferBlobModified_.clear();
    state_ = DataSetState::Browse;
    modified_ = false;
    if (wasInsert) {
        const int at = current_;
        rows_.erase(rows_.begin() + at);
        // The row after the removed one takes its index; if there is none, the new last row does.
        // With 3 rows and a cancelled append at 3, the current row becomes 2.
        current_ = rows_.empty() ? -1 : std::min(at, recordCount() - 1);
        eof_ = rows_.empty();
        notify(int(DataEvent::RowRemoved), at);
    } else {
        notify(int(DataEvent::RowChanged), current_);
    }
    notify(int(DataEvent::StateChanged));
    if (wasInsert)
        notify(int(DataEvent::Scrolled));
    fire(afterCancel);
    if (wasInsert)
        fire(afterScroll);
}

void Query::deleteRecord()
{
    requireEditable();
    // A row still being inserted has nothing to delete, so the insert is cancelled instead.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (rows_.empty())
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Não é possível excluir: o conjunto de dados está vazio."));
    fire(beforeDelete);
    fire(beforeScroll);
    buffer_.clear();
    bufferBlobModified_.clear();
    const bool wasEditing = isEditing();
    state_ = DataSetState::Browse;
    modified_ = false;
    const int at = current_;
    std::unique_ptr<Record> r = std::move(rows_[size_t(at)]);
    rows_.erase(rows_.begin() + at);
    // A row inserted here and not yet committed vanishes without a trace, even if it was posted.
    if (r->status != UpdateStatus::Inserted) {
        // A row read from the database must be deleted there too.
        if (!r->original && r->status == UpdateStatus::Unmodified)
            r->original = std::make_unique<std::vector<Value>>(r->values);
        r->status = UpdateStatus::Deleted;
        // The index is noted as the rows stand at this moment, after earlier deletions, so undoing
        // must go from the last deletion to the first.
        r->changeOrder = ++changeCounter_;
        deleted_.push_back(Deleted{std::move(r), at});
    }
    current_ = rows_.empty() ? -1 : std::min(at, recordCount() - 1);
    eof_ = rows_.empty();
    bof_ = current_ <= 0;
    notify(int(DataEvent::RowRemoved), at);
    if (wasEditing)
        notify(int(DataEvent::StateChanged));
    notify(int(DataEvent::Scrolled));
    fire(afterDelete);
    fire(afterScroll);
}

// --- cached updates ---------------------------------------------------------

void Query::setCachedUpdates(bool on)
{
    if (on == cachedUpdates_)
        return;
    if (!on && updatesPending())
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Há alterações pendentes; grave-as ou cancele-as antes."));
    // Edits work on every row of the result.
    if (on)
        fetchAll();
    cachedUpdates_ = on;
}

bool Query::updatesPending() const
{
    if (!deleted_.empty())
        return true;
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const auto& r) { return !r->placeholder && r->status != UpdateStatus::Unmodified; });
}

UpdateStatus Query::updateStatus() const
{
    if (current_ < 0)
        return UpdateStatus::Unmodified;
    const Record& r = *rows_[size_t(current_)];
    return r.placeholder ? UpdateStatus::Inserted : r.status;
}

// Sends one change to the database, using the statement of updateObject_ for its kind. It does not
// touch the record's status, so the same change can be sent again after a failure.
void Query::applyRecord(Record& record, UpdateStatus status)
{
    if (!updateObject_)
        throw DatabaseError(ErrorCategory::Usage,
                            QStringLiteral("Não há instruções de atualização para gravar as alterações."));
    const UpdateKind kind = status == UpdateStatus::Inserted  ? UpdateKind::Insert
                            : status == UpdateStatus::Deleted ? UpdateKind::Delete
                                                              : UpdateKind::Modify;
    // A kind marked local is not sent to the database and counts as applied.
    if (updateObject_->isLocal(kind))
        return;
    const QString sql = updateObject_->sql(kind).join(QLatin1Char('\n'));
    const std::vector<Value>& current = record.values;
    const std::vector<Value>& original = record.original ? *record.original : record.values;
    const ParamLookup lookup = [&](const QString& name) -> Value {
        // :PRICE takes the posted value of field PRICE, :OLD_PRICE the value as read. If there is
        // no field PRICE but one is really called OLD_PRICE, that field's current value is used.
        const bool old = name.startsWith(QLatin1String("OLD_"));
        const QString fieldName = old ? name.mid(4) : name;
        const Field* f = findField(fieldName);
        if (!f) {
            if (old)
                if (const Field* whole = findField(name))
                    return current[size_t(whole->index())];
            throw DatabaseError(ErrorCategory::Usage,
                                QStringLiteral("Campo '%1' não encontrado para o parâmetro :%2.").arg(fieldName, name),
                                QString(), sql);
        }
        return (old ? original : current)[size_t(f->index())];
    };
    Database& db = database();
    session_.traceStatement(sql);
    const qint64 changed = db.connection().execute(sql, lookup);
    // Each change concerns one row, so any other count is an error: 0 when the statement found no
    // row, 2 or more when it hit too many.
    if (changed != 1)
        throw DatabaseError(QStringLiteral("Falha na gravação: o registro foi alterado ou excluído por outro usuário "
                                           "(%1 registros afetados).")
                                .arg(changed),
                            QString(), sql);
}

// Sends all posted changes, after ending an edit in progress. It neither starts nor commits a
// transaction and leaves the change marks in place, so the caller must call commitUpdates() once
// the work is definite.
void Query::applyUpdates()
{
    requireActive();
    checkBrowseMode();
    std::vector<Record*> changes;
    for (auto& r : rows_)
        if (!r->placeholder && r->status != UpdateStatus::Unmodified)
            changes.push_back(r.get());
    for (auto& d : deleted_)
        changes.push_back(d.record.get());
    // Changes go out in the order they were made, across inserts, edits and deletions: a row
    // deleted first and then inserted anew with the same key must leave before the new one
    // arrives.
    std::sort(changes.begin(), changes.end(), [](Record* a, Record* b) { return a->changeOrder < b->changeOrder; });
    try {
        for (Record* r : changes) {
            try {
                applyRecord(*r, r->status);
            } catch (DatabaseError& e) {
                e.noteContext(QStringLiteral("gravando as alterações de %1: %2")
                                  .arg(label(), r->status == UpdateStatus::Inserted  ? QStringLiteral("inclusão")
                                                : r->status == UpdateStatus::Deleted ? QStringLiteral("exclusão")
                                                                                     : QStringLiteral("alteração")));
                throw;
            }
            r->applied = true;
        }
    } catch (...) {
        for (Record* r : changes)
            r->applied = false;
        throw;
    }
}

// Call it after the changes are lasting in the database: the current values now count as the
// values as read, and the changes can no longer be undone. A row still being inserted is left
// alone.
void Query::commitUpdates()
{
    requireActive();
    for (auto& r : rows_) {
        if (r->placeholder)
            continue;
        r->original.reset();
        r->status = UpdateStatus::Unmodified;
        r->applied = false;
    }
    deleted_.clear();
}

void Query::cancelUpdates()
{
    requireActive();
    // An edit not yet posted is dropped first, so only posted changes remain to undo.
    cancel();
    if (!updatesPending())
        return;
    fire(beforeScroll);
    // The record to stand on afterwards: the one deleted last, back again
    // (a refused delete shows the record it refused), else the current one
    // unless it was an insert, which goes.
    const Record* stay = !deleted_.empty() ? deleted_.back().record.get()
                         : current_ >= 0   ? rows_[size_t(current_)].get()
                                           : nullptr;
    // Undo in reverse order of change: drop inserts, restore edits, bring
    // deleted rows back where they stood.
    for (size_t i = rows_.size(); i-- > 0;) {
        Record& r = *rows_[i];
        if (r.status == UpdateStatus::Inserted) {
            rows_.erase(rows_.begin() + qsizetype(i));
        } else if (r.status == UpdateStatus::Modified) {
            // A Modified row has its original values, as post() saves them before it sets that
            // status.
            r.values = std::move(*r.original);
            r.original.reset();
            r.status = UpdateStatus::Unmodified;
        }
    }
    // Last deletion first. If A and then B were deleted from A, B, C, both noted index 0; putting
    // back B and then A at 0 restores the order.
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        Record& r = *it->record;
        r.values = std::move(*r.original);
        r.original.reset();
        r.status = UpdateStatus::Unmodified;
        // The index may have counted inserted rows that are gone by now, so it is limited to the
        // end of the list.
        const int at = std::min(it->index, recordCount());
        rows_.insert(rows_.begin() + at, std::move(it->record));
    }
    deleted_.clear();
    // stay may point to an insert that was just dropped, so it is only compared, not read through.
    // If it is gone, the old index is kept within the rows that remain.
    const auto kept = std::find_if(rows_.begin(), rows_.end(), [stay](const auto& r) { return r.get() == stay; });
    if (rows_.empty())
        current_ = -1;
    else if (kept != rows_.end())
        current_ = int(kept - rows_.begin());
    else
        current_ = std::clamp(current_, 0, recordCount() - 1);
    bof_ = current_ <= 0;
    eof_ = rows_.empty();
    notify(int(DataEvent::DataSetChanged));
    notify(int(DataEvent::Scrolled));
    fire(afterScroll);
}

// --- events -----------------------------------------------------------------

void Query::fire(const Event& e)
{
    // An exception from a handler passes on to the caller, which is how a handler called before an
    // operation can prevent it.
    if (e)
        e(*this);
}

void Query::notify(int event, int info)
{
    // Works on a copy, because a source may attach or detach others while it is being told; each
    // one is looked up in the live list again before it is called.
    const std::vector<DataSource*> sources = sources_;
    for (DataSource* s : sources)
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end())
            s->notify(DataEvent(event), info);
}

}   // namespace data
