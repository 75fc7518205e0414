#pragma once
// A plain SQLite connection and statement for building plant databases (the
// schema, the demo plant, the generator). Both are RAII owners of their C
// handle and report every failure as data::DatabaseError with SQLite's
// message and code. Values are always bound, never written into SQL.

#include "data/Value.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace plantdb {

class SqliteDb {
public:
    enum class Mode { CreateNew, OpenExisting };
    // CreateNew refuses a file that exists and is not empty. Foreign keys are on.
    SqliteDb(const QString& path, Mode mode);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* get() const { return db_; }
    // Runs one or more statements without parameters (fixed texts only).
    void exec(const char* sql);
    // The first column of the first row of a fixed statement: as a number
    // (or Null), or as text (empty for none).
    data::Value scalar(const char* sql);
    QString scalarText(const char* sql);

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteDb& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds by position (1-based): Null, numbers, text (UTF-8), dates as day
    // numbers, bytes as a blob.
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
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace plantdb
