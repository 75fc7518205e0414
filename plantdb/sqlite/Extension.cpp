// The plant's routines as a SQLite loadable extension. The engine's SQLite
// driver loads libplantdb_sqlite.so into every connection it opens, as a
// server has its routines installed; SQLite derives the entry point's name
// from the file name.
//
// Per connection the entry point creates the connection's state (owned by
// SQLite through the destroy callback of an internal function, so it lives
// exactly as long as the connection), registers the routines and creates the
// session's private tables (sessao.sql).

#include "Accounting.h"
#include "ErrorMessages.h"
#include "Routine.h"
#include "SessionRoutines.h"
#include "StockBalance.h"
#include "plantdb/EmbeddedSql.h"

SQLITE_EXTENSION_INIT1

namespace plantdb::sqlite {
namespace {

void deleteState(void* state)
{
    delete static_cast<ConnectionState*>(state);
}

// Owns the connection's state; never called from SQL. A routine of the plant
// cannot own it: a test or tool that replaces one (same name and argument
// count) would make SQLite free the state under the others.
void stateOwner(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_null(ctx);
}

void sessionTables(sqlite3* db)
{
    char* message = nullptr;
    if (sqlite3_exec(db, plantdb::sql::sessao, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QStringLiteral("erro desconhecido");
        sqlite3_free(message);
        throw RoutineError{text};
    }
}

void install(sqlite3* db)
{
    // From here on SQLite owns the state, also when this registration fails
    // (it then calls the destroy callback at once).
    auto* state = new ConnectionState;
    addRoutine(db, "PLANTDB__CONNECTION_STATE", 0, stateOwner, state, deleteState);
    registerSessionRoutines(db, state);
    registerErrorRoutines(db, state);
    registerAccountingRoutines(db, state);
    registerStockRoutines(db, state);
    sessionTables(db);
}

}   // namespace
}   // namespace plantdb::sqlite

extern "C" __attribute__((visibility("default"))) int sqlite3_plantdbsqlite_init(sqlite3* db, char** errorMessage,
                                                                                 const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    try {
        plantdb::sqlite::install(db);
        return SQLITE_OK;
    } catch (const plantdb::sqlite::RoutineError& e) {
        *errorMessage = sqlite3_mprintf("%s", e.message.toUtf8().constData());
    } catch (...) {
        *errorMessage = sqlite3_mprintf("%s", "falha ao instalar as rotinas do banco da planta");
    }
    return SQLITE_ERROR;
}
