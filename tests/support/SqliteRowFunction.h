#pragma once
// A SQLite function without arguments that answers what a one-row query on
// its own connection reads: how a test's database plays a server routine
// whose answer the test keeps in a table of that database (ServerClock.h).
//
//   if (test::hasSqliteTable(db, "TEST_SERVER_CLOCK"))
//       test::registerRowFunction(db, "ORA_SYSDATE", "SELECT SERVER_TIME FROM TEST_SERVER_CLOCK");

#include "data/Errors.h"
#include "plantdb/SqliteDb.h"

#include <QString>
#include <sqlite3.h>

namespace test {

// Whether the main database of db holds a table of that name (any case).
inline bool hasSqliteTable(sqlite3* db, const char* table)
{
    plantdb::Statement s(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND upper(name) = upper(?1)",
                         plantdb::raiseDatabaseError);
    s.bind(1, table);
    return s.step();
}

// Registers name() on db, answering the first column of the first row of
// sql (a text of static storage); no row is an error.
inline void registerRowFunction(sqlite3* db, const char* name, const char* sql)
{
    const auto answer = [](sqlite3_context* ctx, int, sqlite3_value**) {
        try {
            plantdb::Statement s(sqlite3_context_db_handle(ctx), static_cast<const char*>(sqlite3_user_data(ctx)),
                                 plantdb::raiseDatabaseError);
            if (s.step())
                sqlite3_result_value(ctx, s.value(0));
            else
                sqlite3_result_error(ctx, "the test's table holds no row", -1);
        } catch (const data::DatabaseError& e) {
            sqlite3_result_error(ctx, e.what(), -1);
        }
    };
    if (sqlite3_create_function_v2(db, name, 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, const_cast<char*>(sql), answer, nullptr,
                                   nullptr, nullptr)
        != SQLITE_OK)
        throw data::DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

}   // namespace test
