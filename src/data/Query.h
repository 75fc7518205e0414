#pragma once
// A dataset over one SELECT statement, with cached updates.
//
// The statement is a list of lines; setting it closes the query and rebuilds
// the parameter list from its ":NAME" markers. open() runs it on the database
// named by databaseName() (looked up in the session without regard to case)
// and caches every row. Fields are found by name without regard to case.
//
// Editing works on the cache only: insert()/edit() put the current record into
// an editing buffer, post() writes the buffer into the cache and records the
// change (operation, values as read, current values). applyUpdates() writes
// the recorded changes, in the order they were made, through the UpdateSql
// object's statements; commitUpdates() empties the change log once the caller
// has committed its transaction. A failed apply leaves the cache and the log
// exactly as they were, so the caller can roll back and let the user correct
// and save again:
//
//   db.startTransaction();
//   try { q.applyUpdates(); db.commit(); q.commitUpdates(); }
//   catch (...) { db.rollback(); throw; }      // nothing lost
//
// Events (each may throw; Abort in a before-event cancels the action silently
// and leaves the state as it was):
//   open      beforeOpen, afterOpen, afterScroll
//   close     beforeClose, afterClose
//   scroll    beforeScroll, afterScroll (afterScroll only when the record changed)
//   insert    beforeInsert, beforeScroll, onNewRecord, afterInsert, afterScroll
//   edit      beforeEdit, afterEdit
//   post      beforePost, afterPost
//   cancel    beforeCancel, afterCancel; cancelling an insert takes its row
//             away: beforeCancel, beforeScroll, afterCancel, afterScroll
//   delete    beforeDelete, beforeScroll, afterDelete, afterScroll
//   cancelUpdates, when it undoes anything: beforeScroll, afterScroll
// So every change of the current record ends with afterScroll, and the data
// sources hear of it (DataEvent::Scrolled), whatever made it.
// Moving to another record while editing posts the buffer when a field was
// changed and cancels it otherwise. Closing (and so reopening, or changing the
// statement) is refused while a record is being inserted or edited: post or
// cancel it first.

#include "DataEngineExport.h"
#include "Field.h"
#include "Params.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class Cursor;
class Database;
class DataSource;
class Session;
class UpdateSql;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

class DATAENGINE_EXPORT Query {
public:
    using Event = std::function<void(Query&)>;
    using Bookmark = const void*;

    explicit Query(Session& session);
    Query();   // on the default session
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // The component's name ("Q_Saldo"), for the context of its errors.
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // Statement and database
    const QStringList& sql() const { return sql_; }
    void setSql(const QStringList& lines);
    void setSql(const QString& text);   // split at line ends
    void addSql(const QString& line);
    void clearSql() { setSql(QStringList()); }
    QString sqlText() const { return sql_.join(QLatin1Char('\n')); }
    const QString& databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name);
    Database& database() const;   // throws DatabaseError when not found
    Session& session() const { return session_; }

    Params& params() { return params_; }
    Param& paramByName(const QString& name) { return params_.byName(name); }

    // Opening and running
    void open();   // an open query stays as it is
    // Throws DatabaseError, changing nothing, while a record is being
    // inserted or edited.
    void close();
    // For an owner going away, whose event handlers must not run any more:
    // drops a record being inserted or edited, without events.
    void discardEditing() noexcept;
    bool isActive() const { return state_ != DataSetState::Inactive; }
    // Runs a statement that returns no rows (or an anonymous block).
    void execSql();
    qint64 rowsAffected() const { return rowsAffected_; }

    // Fields
    int fieldCount() const { return int(fields_.size()); }
    Field& field(int i) const { return *fields_[size_t(i)]; }
    Field* findField(const QString& name) const;
    Field& fieldByName(const QString& name) const;   // throws DatabaseError

    // Fetching on demand, for read-only lists that are looked at from the
    // top and seldom read whole (a lookup over every product): open() reads
    // the first packetRows rows and keeps the cursor; the rest arrive a
    // packet at a time as they are needed: moving past the last row read,
    // fetchMore() (a grid scrolling down), last() and locate() (which read
    // everything). recordCount() counts the rows read so far. The cursor is
    // released once read to its end and when the query closes. A query that
    // caches updates always reads every row at open(). 0 (the default):
    // every row at open().
    void setFetchOnDemand(int packetRows) { packetRows_ = packetRows > 0 ? packetRows : 0; }
    int fetchOnDemand() const { return packetRows_; }
    bool canFetchMore() const { return pending_ != nullptr; }
    // Reads the next packet and tells the sources (RowsAppended); returns
    // the rows read. A database error releases the cursor, keeps the rows
    // read and is thrown.
    int fetchMore();
    void fetchAll();

    // Navigation. recNo() is 0-based; -1 when there is no current record.
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int recNo() const { return current_; }
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    void setRecNo(int index);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    void gotoBookmark(Bookmark b);   // throws DatabaseError when the record is gone
    // Moves to the first record whose field equals value; false when none.
    bool locate(const QString& fieldName, const Value& value);

    // Editing
    DataSetState state() const { return state_; }
    bool isEditing() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }
    bool isModified() const { return modified_; }
    void insert();   // before the current record
    void append();   // after the last record
    void edit();     // on an empty dataset: insert()
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();

    // Cached updates
    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on);
    UpdateSql* updateObject() const { return updateObject_; }
    void setUpdateObject(UpdateSql* updateSql) { updateObject_ = updateSql; }
    bool updatesPending() const;
    UpdateStatus updateStatus() const;   // of the current record
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // Read access for grids and reports, without moving the cursor: the
    // current record reads from the editing buffer while editing.
    const Value& valueAt(int row, int column) const;

    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, onNewRecord, afterInsert, beforeEdit, afterEdit;
    Event beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;

private:
    friend class Field;
    friend class DataSource;
    friend class Database;
    struct Record;

    const Value& currentValue(int column) const;
    Value originalValue(int column) const;
    void setCurrentValue(int column, const Value& value);
    bool blobModified(int column) const;

    void requireActive() const;
    void requireEditable() const;
    void fire(const Event& e);
    void notify(int event, int info = 0);
    void moveTo(int index);
    void insertAt(int at);
    void applyRecord(Record& record, UpdateStatus status);
    void clearCache();
    void openRows();
    int readRows(int limit);
    QString label() const;

    Session& session_;
    QString name_;
    QStringList sql_;
    QString databaseName_;
    Params params_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> fieldIndex_;   // upper-case name -> index
    std::vector<std::unique_ptr<Record>> rows_;
    std::unique_ptr<Cursor> pending_;   // rows not read yet (fetching on demand)
    int packetRows_ = 0;
    struct Deleted;
    std::vector<Deleted> deleted_;
    std::vector<Value> buffer_;
    std::vector<bool> bufferBlobModified_;
    DataSetState state_ = DataSetState::Inactive;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool modified_ = false;
    bool cachedUpdates_ = false;
    quint64 changeCounter_ = 0;
    qint64 rowsAffected_ = 0;
    UpdateSql* updateObject_ = nullptr;
    Database* attachedTo_ = nullptr;
    std::vector<DataSource*> sources_;
};

}   // namespace data
