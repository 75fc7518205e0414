#pragma once
// Owners of SQLite's C handles, and the one rule by which every statement of
// the engine and of the plant's own code binds a value. Header-only, so the
// plant's loadable extension compiles it against its own entry points: its
// sources include plantdb/sqlite/ExtensionApi.h before this header.
//
//   int rc = SQLITE_OK;
//   data::sqlite::StatementHandle s = data::sqlite::prepare(db, "select ?1", rc);
//   if (!s) ...;                                    // rc holds SQLite's code
//   data::sqlite::bindText(s.get(), 1, text);       // '' travels as NULL
//
// The binding rule: NULL; integers as 64-bit integers; numbers as doubles;
// dates as their day numbers (doubles); booleans as 0 / 1; texts as UTF-8,
// whole, the empty text as NULL (as Oracle reads it); bytes as a blob, the
// empty one included. Each bind returns SQLite's code.

#include <QByteArray>
#include <QString>
#include <memory>
#include <sqlite3.h>

namespace data::sqlite {

struct CloseDatabase {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

// A connection closed when its owner goes (statements still open keep it
// until they are finalised, as sqlite3_close_v2 does).
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Opens path; on failure rc holds SQLite's code and db any handle SQLite
// left for its message (owned, closed with db).
inline DatabaseHandle openDatabase(const char* path, int flags, int& rc)
{
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(path, &raw, flags, nullptr);
    return DatabaseHandle(raw);
}

// Prepares the first statement of sql (bytes < 0: up to its NUL); null on
// failure, with SQLite's code in rc and its message on db.
inline StatementHandle prepare(sqlite3* db, const char* sql, int bytes, int& rc)
{
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, bytes, &raw, nullptr);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK)
        statement.reset();
    return statement;
}
inline StatementHandle prepare(sqlite3* db, const char* sql, int& rc)
{
    return prepare(db, sql, -1, rc);
}

inline int bindNull(sqlite3_stmt* s, int index)
{
    return sqlite3_bind_null(s, index);
}
inline int bindInteger(sqlite3_stmt* s, int index, qint64 value)
{
    return sqlite3_bind_int64(s, index, value);
}
inline int bindReal(sqlite3_stmt* s, int index, double value)
{
    return sqlite3_bind_double(s, index, value);
}
inline int bindText(sqlite3_stmt* s, int index, const QString& text)
{
    if (text.isEmpty())
        return sqlite3_bind_null(s, index);
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text64(s, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}
inline int bindBlob(sqlite3_stmt* s, int index, const QByteArray& bytes)
{
    return sqlite3_bind_blob64(s, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
}

}   // namespace data::sqlite
