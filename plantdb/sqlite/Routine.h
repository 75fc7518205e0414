#pragma once
// What the plant's SQL routines share: the state of one connection, reading
// arguments, nested statements on the calling connection and registration.
//
// A routine body is a plain function that may throw RoutineError; the entry
// wrapper turns it into the SQL error of the statement that called the
// routine, so the caller receives the message as the database's own text:
//
//   void getEmpresa(sqlite3_context* ctx, Args) { sqlite3_result_int64(ctx, stateOf(ctx).company); }
//   addRoutine(db, "ORVEK__PKG_ORVEK__GET_EMPRESA", 0, entry<getEmpresa>, state);

#include "plantdb/sqlite/ExtensionApi.h"
// After the extension's interface: its statements call through the routine table.
#include "plantdb/Statement.h"

#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace plantdb::sqlite {

// A refusal or failure of a routine; message is the complete SQL error text.
struct RoutineError {
    QString message;
};

// One inconsistency the online accounting found in a posting it refused.
struct PendingInconsistency {
    qint64 company = 0;
    double date = 0.0;   // movement date (day number)
    qint64 key = 0;      // ledger key (SEQUENCIAL_MATERIAL)
    QString kind;        // ESPECIE
    QString document;
    QString description;
};

// Everything one connection remembers between statements. Owned by the
// connection: created by the extension's entry point and deleted by SQLite
// when the connection closes. Not rolled back with transactions, as package
// state is not in Oracle.
struct ConnectionState {
    qint64 company = 1;                          // ORVEK.PKG_ORVEK.Get_Empresa
    QString enabledRole;                         // the last role SET ROLE enabled
    std::vector<PendingInconsistency> pending;   // refused postings not yet cleared
};

using Args = std::span<sqlite3_value*>;
using Body = void (*)(sqlite3_context*, Args);

ConnectionState& stateOf(sqlite3_context* ctx);

bool isNull(sqlite3_value* v);
// Text of an argument; nullopt for NULL and for the empty text (Oracle's '').
std::optional<QString> textArg(sqlite3_value* v);
// A number (text converted as Oracle would); nullopt for NULL. Throws
// RoutineError naming the routine for anything else.
std::optional<double> numberArg(sqlite3_value* v, const char* routine);
// An integral number; throws RoutineError for a fraction.
std::optional<qint64> integerArg(sqlite3_value* v, const char* routine);

void resultText(sqlite3_context* ctx, const QString& text);   // '' is NULL

// The connected database user in capitals, as USER reports it.
QString currentUser(sqlite3* db);

// The routine's error for SQLite's last failure on db, with its message: the
// raise function of the statements a routine runs on its calling connection.
//
//   Statement s(sqlite3_context_db_handle(ctx), "SELECT ...", raiseRoutineError);
[[noreturn]] void raiseRoutineError(sqlite3* db);

// Runs a routine body, turning its exceptions into SQL errors.
template <Body B>
void entry(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    try {
        B(ctx, Args(argv, size_t(argc)));
    } catch (const RoutineError& e) {
        sqlite3_result_error(ctx, e.message.toUtf8().constData(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (...) {
        sqlite3_result_error(ctx, "erro interno em uma rotina do banco da planta", -1);
    }
}

// Registers one routine on db with state as its user data; destroy, when
// given, is called by SQLite when the connection closes. Throws RoutineError.
void addRoutine(sqlite3* db, const char* name, int argCount, void (*function)(sqlite3_context*, int, sqlite3_value**),
                ConnectionState* state, void (*destroy)(void*) = nullptr);

}   // namespace plantdb::sqlite
