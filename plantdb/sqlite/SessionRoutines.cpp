/*
 * Answers questions about the session and changes its settings. The company and the enabled role
 * live in the ConnectionState shared by the connection's routines, while user flags, company
 * permissions and role hashes are read from tables on the calling connection at each call. The
 * setters check first and store last, so a refused call leaves the earlier setting in force.
 */
#include "SessionRoutines.h"

#include "plantdb/RoleHash.h"

namespace plantdb::sqlite {

using namespace Qt::StringLiterals;

namespace {

void getEmpresa(sqlite3_context* ctx, Args)
{
    sqlite3_result_int64(ctx, stateOf(ctx).company);
}

void setEmpresa(sqlite3_context* ctx, Args args)
{
    const std::optional<qint64> code = integerArg(args[0], "SET_EMPRESA");
    // An empty code and a negative one are refused alike; 0 passes and skips the table lookup
    // below, as no company row has to exist for it.
    if (!code || *code < 0)
        throw RoutineError{u"ORA-20001: Informe o código da empresa da sessão."_s};
    if (*code != 0) {
        Statement s(sqlite3_context_db_handle(ctx), "SELECT 1 FROM ORVEK_FIS__EMPRESA WHERE CODIGO_EMPRESA = ?1",
                    raiseRoutineError);
        s.bind(1, *code);
        if (!s.step())
            throw RoutineError{u"ORA-20002: Empresa %1 não cadastrada."_s.arg(*code)};
    }
    // Reached only after the checks, so a refused code keeps the previous company. Stock balances
    // called with warehouse 0 follow this value from the next call on.
    stateOf(ctx).company = *code;
    sqlite3_result_null(ctx);
}

void setNlsParameters(sqlite3_context* ctx, Args)
{
    // Dates are day numbers and numbers are binary on SQLite: nothing to set.
    sqlite3_result_null(ctx);
}

// The user's flag from a fixed column list; 1 (forbidden) for a user without
// a row or inactive.
template <int Column>
void noRight(sqlite3_context* ctx, Args)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    Statement s(db, "SELECT NO_INSERT, NO_UPDATE, NO_DELETE FROM ORVEK__USUARIO WHERE USERNAME = ?1 AND ATIVO = 1",
                raiseRoutineError);
    s.bind(1, currentUser(db));
    // Column is the position in the SELECT list: 0 insert, 1 update, 2 delete. A stored 0 is what
    // allows the action; a missing row and a NULL flag both give 1.
    sqlite3_result_int64(ctx, s.step() && !s.isNull(Column) ? s.int64(Column) : 1);
}

void permissaoEmpresa(sqlite3_context* ctx, Args args)
{
    // The code is compared as a plain number and is not checked against the registered companies.
    // An empty code gives 0 without a query.
    const std::optional<double> code = numberArg(args[0], "PERMISSAO_EMPRESA");
    if (!code) {
        sqlite3_result_int64(ctx, 0);
        return;
    }
    sqlite3* db = sqlite3_context_db_handle(ctx);
    // The join demands both an active user and a row linking that user to the company, so
    // deactivating a user withdraws every company at once.
    Statement s(db,
                "SELECT 1 FROM ORVEK__USUARIO U JOIN ORVEK__USUARIO_EMPRESA E ON E.USERNAME = U.USERNAME"
                " WHERE U.USERNAME = ?1 AND U.ATIVO = 1 AND E.CODIGO_EMPRESA = ?2",
                raiseRoutineError);
    s.bind(1, currentUser(db)).bind(2, *code);
    sqlite3_result_int64(ctx, s.step() ? 1 : 0);
}

void setRole(sqlite3_context* ctx, Args args)
{
    // The role name is trimmed and put in capitals, so ' orvek_user ' finds ORVEK_USER. The
    // password is used exactly as given, and an empty name simply goes to the lookup.
    const QString role = textArg(args[0]).value_or(QString()).trimmed().toUpper();
    const QString password = textArg(args[1]).value_or(QString());
    Statement s(sqlite3_context_db_handle(ctx), "SELECT SALT, ITERATIONS, PASSWORD_HASH FROM ORA_ROLES WHERE NAME = ?1",
                raiseRoutineError);
    s.bind(1, role);
    if (!s.step())
        throw RoutineError{u"ORA-01924: papel '%1' não concedido ou não existe"_s.arg(role)};
    const QByteArray salt = QByteArray::fromHex(s.text(0).toLatin1());
    const qint64 iterations = s.int64(1);
    const QByteArray stored = QByteArray::fromHex(s.text(2).toLatin1());
    // The range test must stay first: it keeps the cast to int within bounds and stops a row with
    // an absurd count from starting an endless hash.
    if (iterations < 1 || iterations > 10'000'000 || !sameHash(roleHash(password, salt, int(iterations)), stored))
        throw RoutineError{u"ORA-01979: senha inválida para o papel %1"_s.arg(role)};
    stateOf(ctx).enabledRole = role;
    sqlite3_result_null(ctx);
}

}   // namespace

void registerSessionRoutines(sqlite3* db, ConnectionState* state)
{
    addRoutine(db, "ORVEK__PKG_ORVEK__GET_EMPRESA", 0, entry<getEmpresa>, state);
    addRoutine(db, "ORVEK__PKG_ORVEK__SET_EMPRESA", 1, entry<setEmpresa>, state);
    addRoutine(db, "ORVEK__SET_NLS_PARAMETERS", 0, entry<setNlsParameters>, state);
    // The template numbers must follow the column order of the SELECT in noRight; reordering that
    // list would swap the rights without any error.
    addRoutine(db, "ORVEK__PKG_ORVEK__GET_NO_INSERT", 0, entry<noRight<0>>, state);
    addRoutine(db, "ORVEK__PKG_ORVEK__GET_NO_UPDATE", 0, entry<noRight<1>>, state);
    addRoutine(db, "ORVEK__PKG_ORVEK__GET_NO_DELETE", 0, entry<noRight<2>>, state);
    addRoutine(db, "ORVEK__PERMISSAO_EMPRESA", 1, entry<permissaoEmpresa>, state);
    addRoutine(db, "ORA_SET_ROLE", 2, entry<setRole>, state);
}

}   // namespace plantdb::sqlite
