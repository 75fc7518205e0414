#include "StockBalance.h"

namespace plantdb::sqlite {

namespace {

// One statement per quantity column and warehouse scope; ?1 material,
// ?2 warehouse or company, ?3 moment.
#define PLANTDB_BALANCE(column, scope)                                                                     \
    "SELECT TOTAL(CASE C.OPERACAO WHEN 'E' THEN C." column " WHEN 'S' THEN -C." column " ELSE 0 END)"      \
    " FROM ORVEK_MAT__CONTA_CORRENTE_ESTOQUE C"                                                            \
    " WHERE C.CODIGO_MATERIAL = ?1 AND C.DATA_SALDO <= ?3 AND C.SEQUENCIAL_ANULAMENTO IS NULL" scope

#define PLANTDB_ONE_WAREHOUSE " AND C.CODIGO_ALMOXARIFADO = ?2"
#define PLANTDB_COMPANY                                                                                    \
    " AND C.CODIGO_ALMOXARIFADO IN (SELECT A.CODIGO_ALMOXARIFADO FROM ORVEK_MAT__ALMOXARIFADO A"           \
    " WHERE A.CODIGO_EMPRESA = ?2)"
#define PLANTDB_EVERYWHERE " AND ?2 IS NOT NULL"

struct BalanceStatements {
    const char* oneWarehouse;
    const char* company;
    const char* everywhere;
};

constexpr BalanceStatements kKilograms = {
    PLANTDB_BALANCE("QUANTIDADE", PLANTDB_ONE_WAREHOUSE),
    PLANTDB_BALANCE("QUANTIDADE", PLANTDB_COMPANY),
    PLANTDB_BALANCE("QUANTIDADE", PLANTDB_EVERYWHERE),
};

constexpr BalanceStatements kUnits = {
    PLANTDB_BALANCE("QUANTIDADE2", PLANTDB_ONE_WAREHOUSE),
    PLANTDB_BALANCE("QUANTIDADE2", PLANTDB_COMPANY),
    PLANTDB_BALANCE("QUANTIDADE2", PLANTDB_EVERYWHERE),
};

#undef PLANTDB_BALANCE
#undef PLANTDB_ONE_WAREHOUSE
#undef PLANTDB_COMPANY
#undef PLANTDB_EVERYWHERE

template <const BalanceStatements& Statements>
void balance(sqlite3_context* ctx, Args args)
{
    const std::optional<double> material = numberArg(args[0], "ESTOQUE_ATUAL_ALMOXARIFADO");
    const std::optional<double> warehouse = numberArg(args[1], "ESTOQUE_ATUAL_ALMOXARIFADO");
    const std::optional<double> moment = numberArg(args[2], "ESTOQUE_ATUAL_ALMOXARIFADO");
    if (!material || !moment) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 company = stateOf(ctx).company;
    const char* sql = Statements.oneWarehouse;
    double scope = warehouse.value_or(0.0);
    if (scope == 0.0) {
        sql = company == 0 ? Statements.everywhere : Statements.company;
        scope = double(company);
    }
    Statement s(sqlite3_context_db_handle(ctx), sql);
    s.bind(1, *material).bind(2, scope).bind(3, *moment);
    sqlite3_result_double(ctx, s.step() ? s.real(0) : 0.0);
}

}  // namespace

void registerStockRoutines(sqlite3* db, ConnectionState* state)
{
    addRoutine(db, "ORVEK_MAT__ESTOQUE_ATUAL_ALMOXARIFADO", 3, entry<balance<kKilograms>>, state);
    addRoutine(db, "ORVEK_MAT__ESTOQUE_ATUAL_ALMOXARIFADO2", 3, entry<balance<kUnits>>, state);
}

}  // namespace plantdb::sqlite
