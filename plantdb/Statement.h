#pragma once
// A statement of the plant's own code on a SQLite connection: building plant
// databases (SqliteDb.h) and the statements the plant's routines run on their
// calling connection (sqlite/Routine.h). Finalised by its destructor; binds
// by the engine's one rule (data/sqlite/SqliteHandles.h: texts in UTF-8, the
// empty text as NULL).
//
// Whoever makes a statement says how its failures are raised: the plant's
// builders as data::DatabaseError (raiseDatabaseError, SqliteDb.h), the
// routines as RoutineError (raiseRoutineError), which their entry wrapper
// turns into the SQL error of the statement that called the routine.
//
//   plantdb::Statement s(db.get(), "SELECT DESCRICAO FROM T WHERE CODIGO = ?1", plantdb::raiseDatabaseError);
//   s.bind(1, code);
//   while (s.step())
//       names << s.text(0);
//
// Header-only, as SqliteHandles.h: the extension's sources include
// plantdb/sqlite/ExtensionApi.h before it, so that it calls SQLite through
// the extension's routine table.

#include "data/Value.h"
#include "data/sqlite/SqliteBind.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace plantdb {

// Throws the error for SQLite's last failure on db (its message, and its
// code where the error keeps one); never returns.
using RaiseFailure = void (*)(sqlite3* db);

class Statement {
public:
    // Prepares the first statement of sql on db, which must outlive it.
    Statement(sqlite3* db, const char* sql, RaiseFailure raise) : db_(db), raise_(raise)
    {
        int rc = SQLITE_OK;
        stmt_ = data::sqlite::prepare(db, sql, rc);
        if (!stmt_)
            fail();
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds by position (1-based).
    Statement& bind(int index, const data::Value& value)
    {
        if (data::sqlite::bindValue(stmt_.get(), index, value) != SQLITE_OK)
            fail();
        return *this;
    }

    // Steps once; true when a row is available.
    bool step()
    {
        const int rc = sqlite3_step(stmt_.get());
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }

    // Steps a statement that returns no rows to its end, then resets it and
    // clears its bindings for the next use.
    void run()
    {
        while (step()) {
        }
        reset();
    }
    void reset()
    {
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
    }

    // The result's columns: how many, their names and their declared types
    // (empty for an expression).
    int columnCount() const { return sqlite3_column_count(stmt_.get()); }
    QString columnName(int column) const { return QString::fromUtf8(sqlite3_column_name(stmt_.get(), column)); }
    QByteArray declaredType(int column) const { return QByteArray(sqlite3_column_decltype(stmt_.get(), column)); }

    // Columns of the current row (0-based). type() is SQLite's storage class
    // (SQLITE_NULL, SQLITE_INTEGER...); text() and bytes() are empty for
    // NULL; value() is SQLite's own, valid until the next step or reset.
    int type(int column) const { return sqlite3_column_type(stmt_.get(), column); }
    bool isNull(int column) const { return type(column) == SQLITE_NULL; }
    qint64 int64(int column) const { return sqlite3_column_int64(stmt_.get(), column); }
    double real(int column) const { return sqlite3_column_double(stmt_.get(), column); }
    QString text(int column) const
    {
        const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
        return utf8 ? QString::fromUtf8(utf8, sqlite3_column_bytes(stmt_.get(), column)) : QString();
    }
    QByteArray bytes(int column) const
    {
        const void* blob = sqlite3_column_blob(stmt_.get(), column);
        return blob ? QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(stmt_.get(), column))
                    : QByteArray();
    }
    sqlite3_value* value(int column) const { return sqlite3_column_value(stmt_.get(), column); }

private:
    [[noreturn]] void fail() const
    {
        raise_(db_);
        std::terminate();   // a raise function that returns breaks its contract
    }

    sqlite3* db_;
    RaiseFailure raise_;
    data::sqlite::StatementHandle stmt_;
};

}   // namespace plantdb
