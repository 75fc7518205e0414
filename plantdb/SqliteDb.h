#pragma once
// A plain SQLite connection for building plant databases (the schema, the
// demo plant, the generator), owner of its C handle. It reports every failure
// as data::DatabaseError with SQLite's message and code, as do the statements
// made on it with raiseDatabaseError (Statement.h). Values are always bound,
// never written into SQL.

#include "Statement.h"
#include "data/Value.h"
#include "data/sqlite/SqliteHandles.h"

#include <QString>

namespace plantdb {

// The plant's database error for SQLite's last failure on db: its message,
// extended code and category, as the engine's driver reports it. The raise
// function of the builders' statements.
[[noreturn]] void raiseDatabaseError(sqlite3* db);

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

}   // namespace plantdb
