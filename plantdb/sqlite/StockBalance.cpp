/*
 * Computes a material's balance at a moment, for kilograms and for units. The SQL texts are
 * assembled at compile time from macros: two methods, running balance or whole history, times
 * three warehouse scopes for each quantity column. At each call the balance template picks one
 * text by looking at the database and the session's company, binds the same three parameters and
 * scales the integer sum back to a decimal.
 */
#include "StockBalance.h"

namespace plantdb::sqlite {

namespace {

// The statements are SQL laid out by hand, kept as they are by the formatter.
// clang-format off

// An entry's share of the balance in hundred-thousandths, as the ledger's
// triggers count it.
#define PLANTDB_SHARE(column)                                                                              \
    "(CASE C.OPERACAO WHEN 'E' THEN 1 WHEN 'S' THEN -1 ELSE 0 END)"                                        \
    " * CAST(ROUND(IFNULL(C." column ", 0) * 100000) AS INTEGER)"

// One statement per quantity column and warehouse scope; ?1 material,
// ?2 warehouse or company, ?3 moment. The result is in hundred-thousandths.
#define PLANTDB_BALANCE(column, scope)                                                                     \
    "SELECT SUM(S." column " - IFNULL((SELECT SUM(" PLANTDB_SHARE(column) ")"                            \
    " FROM ORVEK_MAT__CONTA_CORRENTE_ESTOQUE C"                                                            \
    " WHERE C.CODIGO_MATERIAL = S.CODIGO_MATERIAL AND C.CODIGO_ALMOXARIFADO = S.CODIGO_ALMOXARIFADO"       \
    " AND C.DATA_SALDO > ?3 AND C.SEQUENCIAL_ANULAMENTO IS NULL), 0))"                                     \
    " FROM ORVEK_MAT__SALDO_ESTOQUE S WHERE S.CODIGO_MATERIAL = ?1" scope

// The whole history, for plant files without the running balance.
#define PLANTDB_HISTORY(column, scope)                                                                     \
    "SELECT SUM(" PLANTDB_SHARE(column) ") FROM ORVEK_MAT__CONTA_CORRENTE_ESTOQUE C"                        \
    " WHERE C.CODIGO_MATERIAL = ?1 AND C.DATA_SALDO <= ?3 AND C.SEQUENCIAL_ANULAMENTO IS NULL" scope

// The warehouses of the scope, on the table named t.
#define PLANTDB_ONE_WAREHOUSE(t) " AND " t ".CODIGO_ALMOXARIFADO = ?2"
// Here ?2 is a company code, not a warehouse: the subquery widens it to the warehouses registered
// for that company.
#define PLANTDB_COMPANY(t)                                                                                 \
    " AND " t ".CODIGO_ALMOXARIFADO IN (SELECT A.CODIGO_ALMOXARIFADO FROM ORVEK_MAT__ALMOXARIFADO A"       \
    " WHERE A.CODIGO_EMPRESA = ?2)"
// True for every row, because balance binds a number to ?2 in each case. It gives this scope the
// same three parameters as the others.
#define PLANTDB_EVERYWHERE(t) " AND ?2 IS NOT NULL"

// The same sum over three warehouse scopes. PLANTDB_SCOPES fills the members by position, so their
// order here and there must agree.
struct BalanceStatements {
    const char* oneWarehouse;
    const char* company;
    const char* everywhere;
};

// Both ways of reaching the same figure: running starts from the stored total and takes later
// entries off, history adds up entries until the moment.
struct Balance {
    BalanceStatements running;
    BalanceStatements history;
};

// make is the name of a statement macro, passed on unexpanded and applied once per scope. The
// alias t must be the table the statement filters in its outer WHERE: S for the running balance, C
// for the history.
#define PLANTDB_SCOPES(make, column, t)                                                                    \
    {make(column, PLANTDB_ONE_WAREHOUSE(t)), make(column, PLANTDB_COMPANY(t)), make(column, PLANTDB_EVERYWHERE(t))}

// clang-format on

constexpr Balance kKilograms = {PLANTDB_SCOPES(PLANTDB_BALANCE, "QUANTIDADE", "S"),
                                PLANTDB_SCOPES(PLANTDB_HISTORY, "QUANTIDADE", "C")};
constexpr Balance kUnits = {PLANTDB_SCOPES(PLANTDB_BALANCE, "QUANTIDADE2", "S"),
                            PLANTDB_SCOPES(PLANTDB_HISTORY, "QUANTIDADE2", "C")};

#undef PLANTDB_SHARE
#undef PLANTDB_BALANCE
#undef PLANTDB_HISTORY
#undef PLANTDB_ONE_WAREHOUSE
#undef PLANTDB_COMPANY
#undef PLANTDB_EVERYWHERE
#undef PLANTDB_SCOPES

// Asked at each call, so the choice follows the database as it stands and nothing about it is
// remembered in the connection's state.
bool hasRunningBalance(sqlite3* db)
{
    Statement s(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'ORVEK_MAT__SALDO_ESTOQUE'",
                raiseRoutineError);
    return s.step();
}

// The statement set is a template argument, so each registered function gets its own instance and
// needs no user data beyond the connection's state.
template <const Balance& Statements>
void balance(sqlite3_context* ctx, Args args)
{
    const std::optional<double> material = numberArg(args[0], "ESTOQUE_ATUAL_ALMOXARIFADO");
    const std::optional<double> warehouse = numberArg(args[1], "ESTOQUE_ATUAL_ALMOXARIFADO");
    const std::optional<double> moment = numberArg(args[2], "ESTOQUE_ATUAL_ALMOXARIFADO");
    // Only material and moment are required; an empty warehouse goes on and is treated as 0.
    if (!material || !moment) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(ctx);
    const BalanceStatements& scopes = hasRunningBalance(db) ? Statements.running : Statements.history;
    const qint64 company = stateOf(ctx).company;
    const char* sql = scopes.oneWarehouse;
    double scope = warehouse.value_or(0.0);
    // Warehouse 7 keeps the single-warehouse text with ?2 = 7. Warehouse 0 in a session of company
    // 3 switches to the company text with ?2 = 3, and in a session of company 0 to the
    // unrestricted one.
    if (scope == 0.0) {
        sql = company == 0 ? scopes.everywhere : scopes.company;
        scope = double(company);
    }
    Statement s(db, sql, raiseRoutineError);
    s.bind(1, *material).bind(2, scope).bind(3, *moment);
    // SUM over no rows yields NULL, which counts as 0 here. Example: a stored total of 1250000
    // less a later entry of 2.5 (250000) leaves 1000000, returned as 10.0.
    const qint64 hundredThousandths = s.step() && !s.isNull(0) ? s.int64(0) : 0;
    sqlite3_result_double(ctx, double(hundredThousandths) / 100000.0);
}

}   // namespace

void registerStockRoutines(sqlite3* db, ConnectionState* state)
{
    addRoutine(db, "ORVEK_MAT__ESTOQUE_ATUAL_ALMOXARIFADO", 3, entry<balance<kKilograms>>, state);
    addRoutine(db, "ORVEK_MAT__ESTOQUE_ATUAL_ALMOXARIFADO2", 3, entry<balance<kUnits>>, state);
}

}   // namespace plantdb::sqlite
