#pragma once
// A SQLite function without arguments that answers what a one-row query on
// its own connection reads: how a test's database plays a server routine
// whose answer the test keeps in a table of that database (ServerClock.h).
//
//   if (test::hasSqliteTable(db, "TEST_SERVER_CLOCK"))
//       test::registerRowFunction(db, "ORA_SYSDATE", "SELECT SERVER_TIME FROM TEST_SERVER_CLOCK");

#include "data/Errors.h"

#include <QString>
#include <memory>
#include <sqlite3.h>

namespace test {

using SqliteStatement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

inline SqliteStatement prepareSqlite(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    SqliteStatement stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK)
        throw data::DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
    return stmt;
}

// Whether the main database of db holds a table of that name (any case).
inline bool hasSqliteTable(sqlite3* db, const char* table)
{
    const SqliteStatement stmt =
        prepareSqlite(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = upper(?1)");
    sqlite3_bind_text(stmt.get(), 1, table, -1, SQLITE_STATIC);
    return sqlite3_step(stmt.get()) == SQLITE_ROW;
}

// Registers name() on db, answering the first column of the first row of
// sql (a text of static storage); no row is an error.
inline void registerRowFunction(sqlite3* db, const char* name, const char* sql)
{
    const auto answer = [](sqlite3_context* ctx, int, sqlite3_value**) {
        sqlite3* owner = sqlite3_context_db_handle(ctx);
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(owner, static_cast<const char*>(sqlite3_user_data(ctx)), -1, &raw, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(raw);
            sqlite3_result_error(ctx, sqlite3_errmsg(owner), -1);
            return;
        }
        const SqliteStatement stmt(raw, sqlite3_finalize);
        if (sqlite3_step(raw) == SQLITE_ROW)
            sqlite3_result_value(ctx, sqlite3_column_value(raw, 0));
        else
            sqlite3_result_error(ctx, "the test's table holds no row", -1);
    };
    if (sqlite3_create_function_v2(db, name, 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, const_cast<char*>(sql), answer, nullptr,
                                   nullptr, nullptr)
        != SQLITE_OK)
        throw data::DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

}   // namespace test
