#pragma once
// A plain SQLite connection and statement for building plant databases (the
// schema, the demo plant, the generator). Both are RAII owners of their C
// handle and report every failure as data::DatabaseError with SQLite's
// message and code. Values are always bound, never written into SQL.

#include "data/Value.h"
#include "data/sqlite/SqliteHandles.h"

#include <QString>

namespace plantdb {

class SqliteDb {
public:
    enum class Mode { CreateNew, OpenExisting };
    // CreateNew refuses a file that exists and is not empty. Foreign keys are on.
    SqliteDb(const QString& path, Mode mode);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* get() const { return db_.get(); }
    // Runs one or more statements without parameters (fixed texts only).
    void exec(const char* sql);
    // The first column of the first row of a fixed statement: as a number
    // (or Null), or as text (empty for none).
    data::Value scalar(const char* sql);
    QString scalarText(const char* sql);

private:
    data::sqlite::DatabaseHandle db_;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteDb& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds by position (1-based), by the engine's one rule
    // (data/sqlite/SqliteHandles.h: the empty text is NULL).
    SqliteStatement& bind(int index, const data::Value& value);
    // Steps once; true when a row is available.
    bool step();
    // Steps a statement that returns no rows, then resets it and clears its
    // bindings for the next use.
    void run();
    void reset();

    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;

private:
    sqlite3* db_;
    data::sqlite::StatementHandle stmt_;
};

}   // namespace plantdb
